// The texts of 予約: the task scheduler's failures and the plans it refuses.

#include "errors/Errors.h"

#include <cstdio>

namespace horumina {

namespace {

std::string hexCode(std::uint32_t code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
    return text;
}

std::string schedulerMessage(std::uint32_t code, std::string_view systemMessage)
{
    // A code without the failure bit is a success that carries a warning:
    // the task is there, but may not start as set (some of its triggers
    // will not start it).
    std::string message = code != 0 && (code & 0x80000000u) == 0
                              ? "タスクは登録しましたが、指定したとおりには実行されないことがあります。"
                              : "タスク スケジューラの操作に失敗しました。";
    // The system's messages end in a full stop and a line break of their own.
    std::string text(systemMessage);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (!text.empty())
        message += "\n" + text;
    if (code != 0)
        message += (text.empty() ? "\nエラー " : " (") + hexCode(code) + (text.empty() ? "" : ")");
    return message;
}

std::string planMessage(ESchedulePlanError::Reason reason, std::string_view path, std::string_view subject,
                        std::size_t entry)
{
    using Reason = ESchedulePlanError::Reason;
    const std::string file(path);
    const std::string name(subject);
    switch (reason) {
    case Reason::Missing: return ScheduleNoFileText(file);
    case Reason::AsksEveryRun:
        return file + " の " + std::to_string(entry) + " 行目の項目「" + name +
               "」はファイルを作成する前に確認メッセージを出す (/P) ため、予約できません。"
               "予約した実行では、確認に答える人がいません";
    case Reason::VariableInPath:
        return "パス " + file + " の %" + name +
               "% はタスク スケジューラか cmd が変数として読み替えるため、予約できません。"
               "フォルダ名かファイル名を変えてください";
    case Reason::VariableInProgram:
        return "ホルミナのパス " + file + " の %" + name +
               "% はタスク スケジューラか cmd が変数として読み替えるため、予約できません。"
               "ホルミナを別のフォルダに置いてください";
    case Reason::FolderTooLong:
        return "フォルダ " + name + " のパスは " + std::to_string(entry) +
               " 文字を超えているため、タスク スケジューラに登録できません。"
               "もっと短いパスのフォルダに保存してください";
    case Reason::ProgramTooLong:
        return "ホルミナのパス " + file + " は " + std::to_string(entry) +
               " 文字を超えているため、タスク スケジューラに登録できません。"
               "ホルミナをもっと短いパスのフォルダに置いてください";
    case Reason::LogNotOurs:
        return "ログのファイル " + name +
               " はホルミナが作ったものではないため、置き換えません。予約するには、"
               "このファイルの名前を変えるか、別のフォルダに移してください";
    }
    return file;
}

}  // namespace

std::string ScheduleNoFileText(std::string_view scriptPath)
{
    return "バッチファイル " + std::string(scriptPath) +
           " がありません。先に「作成」で保存してから予約してください";
}

EScheduleError::EScheduleError(std::uint32_t code, std::string_view systemMessage)
    : Exception(schedulerMessage(code, systemMessage)), code_(code)
{
}

EScheduleError::EScheduleError(std::string message) : Exception(std::move(message)) {}

EScheduleError EScheduleError::NoSignedInUser()
{
    return EScheduleError(
        std::string("サインインしているユーザーの名前を読み取れなかったため、予約できません。"));
}

EScheduleError EScheduleError::Unavailable()
{
    return EScheduleError(
        std::string("予約は Windows のタスク スケジューラで実行するため、この環境では使えません"));
}

ESchedulePlanError::ESchedulePlanError(Reason reason, std::string_view path, std::string_view subject,
                                       std::size_t entry)
    : Exception(planMessage(reason, path, subject, entry)), reason_(reason)
{
}

std::string ScheduledRunCutLine(std::size_t capBytes)
{
    return "ホルミナ: ログが " + std::to_string(capBytes >> 20) +
           " MiB に達したため、ここから先の出力はログに書いていません (実行は続けています)";
}

std::string ScheduledRunEndLine(ScheduledRunEnd end, std::string_view when, std::uint32_t code,
                                std::string_view detail)
{
    const std::string at(when);
    switch (end) {
    case ScheduledRunEnd::Exited:
        return "ホルミナ: " + at + " に終わりました。終了コード " + std::to_string(code);
    case ScheduledRunEnd::Repeating:
        return "ホルミナ: 同じ出力を繰り返すだけになったため (答えを待つ質問など)、" + at + " に止めました";
    case ScheduledRunEnd::TimeLimit: return "ホルミナ: 制限時間を過ぎたため、" + at + " に止めました";
    case ScheduledRunEnd::NotStarted:
        return "ホルミナ: cmd を開始できなかったため、実行しませんでした (エラー " + std::to_string(code) +
               ")";
    case ScheduledRunEnd::Refused: return "ホルミナ: 実行しませんでした。" + std::string(detail);
    }
    return {};
}

}  // namespace horumina
