#pragma once
// The errors that handlers raise. Handlers and the operations below them let
// them go; the one place that catches them is TApplication::Dispatch, through
// which every handler runs, and it shows each in the default error box, after
// which the program goes on. The folder controls' own errors (an in-place
// rename, an unreadable name) reach that box through their error sink
// (ShellErrorSink.h), never through the toolkit. Elsewhere an error is caught
// only to restore a state before it is raised again (a failed root change
// rebuilds the previous root).
//
// Every message that a user can meet is written once (UTF-8): those of the
// batch text, its file and the folders here (Errors.cpp, OpenErrors.cpp);
// those of 予約 and of a scheduled run in schedule/ScheduleTexts.h and
// schedule/RunTexts.h. A window's own captions, and the chooser's one
// instruction before mail-data mode (Unit3.cpp), stay with their controls.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace horumina {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The batch file cannot be created or replaced.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(std::string_view path);
};

// The batch file could not take all of its bytes.
class EWriteError : public Exception {
public:
    EWriteError();
};

// A refused directory creation, carrying the system's error code.
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int code() const noexcept { return code_; }
    static std::string textFor(int code);

private:
    int code_;
};

// A folder tree could not be rooted at, or resolve, a path.
class EShellPathError : public Exception {
public:
    explicit EShellPathError(std::string_view path);
};

// A folder could not be renamed in place in a folder tree.
class ERenameError : public Exception {
public:
    explicit ERenameError(std::string_view newName);
};

// What a handler did not do because its input was refused: the message of
// a refusal that several handlers share ends with it.
enum class RefusedAction { AddEntry, CreateFile, TrialRun, CreateFolder, Schedule };

// A path or a name holding a character that would end or break its XCOPY
// line in cmd (what follows would run as a command of its own, or the rest of
// the batch file would be lost), or that would show the user another text
// than the one used; in a name the system makes, also a mark that shows as
// nothing. The message names the character by its code, never draws it.
class EPathCharacterError : public Exception {
public:
    // Which text holds the character.
    enum class Path { Source, Destination, ScriptFolder, ScriptName, NewFolderName };
    enum class Kind {
        LineBreak,          // the entry would not stay one line
        DoubleQuote,        // it would end the quoted path
        ControlCharacter,   // NUL ends the batch file for cmd, Ctrl-Z ends a line, DEL is dropped
        UnpairedSurrogate,  // half a character, which no file can hold
        DirectionControl,   // reorders what is shown, so the text read is not the text used
        InvisibleMark,      // shows as nothing: a name made with it looks like one without it
    };
    EPathCharacterError(Path path, Kind kind, char32_t character,
                        RefusedAction action = RefusedAction::AddEntry);
    char32_t character() const noexcept { return character_; }

private:
    char32_t character_;
};

// 作成 or 確認 with no script folder chosen (the folder box selects
// nothing): the script path would be "\backup.bat", at the root of the file
// system.
class ENoScriptFolderError : public Exception {
public:
    explicit ENoScriptFolderError(RefusedAction action);
};

// An XCOPY line longer than cmd reads as one line: the rest would run as a
// command of its own.
class ELineLengthError : public Exception {
public:
    explicit ELineLengthError(std::size_t limit);
};

// A source or destination path longer than Windows' path limit, which XCOPY
// honours.
class EPathLengthError : public Exception {
public:
    EPathLengthError(EPathCharacterError::Path path, std::size_t limit);
};

// Text of the window holding half a character (a UTF-16 surrogate without
// its partner): it has no UTF-8 form, and would reach a file or a name as "?".
class EBrokenCharacterError : public Exception {
public:
    explicit EBrokenCharacterError(char32_t character);
};

// A folder whose path the system gives in bytes that are no UTF-8 text (a
// Linux name in another encoding). As text it would hold U+FFFD in place of
// each stray byte and name another folder or none, so it is never handed on.
// The message shows the path as the folder controls show it.
class EUnreadableNameError : public Exception {
public:
    explicit EUnreadableNameError(std::string_view shownPath);
};

// A character of the script that Shift-JIS (code page 932) cannot hold.
// `drawn`: whether the message may show the character itself besides its
// code (never a control character, half a character or a broken byte).
class EEncodingError : public Exception {
public:
    EEncodingError(char32_t character, bool drawn);
    char32_t character() const noexcept { return character_; }

private:
    char32_t character_;
};

// A path that names two existing entries, as its "\" is read as part of a
// Linux folder name or as a separator: the system refuses to pick one.
class EAmbiguousPathError : public Exception {
public:
    EAmbiguousPathError(std::string_view path, std::string_view first, std::string_view second);
};
// Its words, for a refusal that is no exception (a scheduled run's).
std::string AmbiguousPathText(std::string_view path, std::string_view first, std::string_view second);

// A saved batch file that cannot be opened again. Nothing of the window has
// changed when it is raised. `line` (from 1) names the line at fault where
// the fault lies inside the text; `limit` is the figure that a file too large
// (bytes, a whole number of MiB) or a line too long (characters) passed.
class EScriptOpenError : public Exception {
public:
    enum class Reason {
        NotBatchFile,   // the name does not end in ".bat"
        Folder,         // the path names a folder
        Unreadable,     // missing, refused, or no ordinary file
        TooLarge,       // past the size that any plan of ours reaches
        HoldsNul,       // cmd ends a batch file at NUL
        NotShiftJis,    // bytes that code page 932 does not define
        NotSameBytes,   // a character that would be saved as other bytes
        LoneLineBreak,  // a CR or LF alone, which the window would make CR LF
        LineTooLong,    // past the characters that cmd reads of a line
    };
    EScriptOpenError(Reason reason, std::string_view path, std::size_t line = 0, std::size_t limit = 0);
};

// The question before an opened file replaces entries that were not saved.
std::string UnsavedWorkQuestion();
// The question before the main window closes over entries that were not saved.
std::string UnsavedCloseQuestion();
// The question before 作成 of a window with no entries replaces a batch file
// that holds some (as the window is after a restart).
std::string EmptyPlanQuestion(std::string_view scriptPath);

}  // namespace horumina
