#pragma once
// The thirteen copy options. The table below is the only place where their
// captions, start states and switch texts are written: the main window builds
// its check boxes from it, and the composer applies it in its order.

#include <array>
#include <cstddef>
#include <string_view>

namespace horumina {

// Ticked states, one per check box, named after it.
struct TCopyOptions {
    bool CheckBox1 = false;
    bool CheckBox2 = false;
    bool CheckBox3 = false;
    bool CheckBox4 = false;
    bool CheckBox5 = false;
    bool CheckBox6 = false;
    bool CheckBox7 = false;
    bool CheckBox8 = false;
    bool CheckBox9 = false;
    bool CheckBox10 = false;
    bool CheckBox11 = false;
    bool CheckBox12 = false;
    bool CheckBox13 = false;

    bool operator==(const TCopyOptions&) const = default;

    // The states at every start of the program.
    static TCopyOptions AtStart();
};

struct CopyOption {
    std::string_view control;  // "CheckBox1" …
    std::string_view caption;  // what the check box says (UTF-8)
    bool tickedAtStart;
    std::string_view switchText;  // " /D" …; empty for the pause option
    bool TCopyOptions::*state;
};

// In the composer order: CheckBox1 to CheckBox10, CheckBox12, CheckBox13, and
// last the pause option CheckBox11. This is not the order on the window.
extern const std::array<CopyOption, 13> kCopyOptions;

// The pause option, last in the table.
const CopyOption& PauseOption();

// The option of a check box by its control name, or nullptr.
const CopyOption* FindCopyOption(std::string_view control);

}  // namespace horumina
