#include "errors/ScheduleTexts.h"

#include <cstdio>

namespace horumina {

namespace {

std::string notSavedMessage(EScheduleNotSavedError::Reason reason, std::string_view scriptPath)
{
    using Reason = EScheduleNotSavedError::Reason;
    switch (reason) {
    case Reason::NoFile: return ScheduleNoFileText(scriptPath);
    case Reason::Unsaved:
        return "画面のバッチファイルの内容が " + std::string(scriptPath) +
               " に保存されていません。先に「作成」で保存してから予約してください";
    }
    return std::string(scriptPath);
}

}  // namespace

EScheduleNotSavedError::EScheduleNotSavedError(Reason reason, std::string_view scriptPath)
    : Exception(notSavedMessage(reason, scriptPath)), reason_(reason)
{
}

std::string UnknownScheduleValue()
{
    return "不明";
}

std::string LastResultText(std::optional<std::uint32_t> code)
{
    if (!code)
        return UnknownScheduleValue();
    switch (*code) {
    // XCOPY's exit codes, which the batch file's run ends with.
    case 0: return "正常に終わりました";
    case 1: return "コピーするファイルがありませんでした";
    case 4: return "ドライブやフォルダが見つからないなど、始められませんでした";
    case 5: return "書き込みに失敗しました";
    // The task scheduler's own values where a run has no exit code yet.
    case 0x00041301: return "実行中です";
    case 0x00041303: return "まだ実行されていません";
    default: break;
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(*code));
    return std::string("終了コード ") + hex;
}

std::string ScheduleValueText(const std::optional<std::string>& value)
{
    return value && !value->empty() ? *value : UnknownScheduleValue();
}

std::string NoNextRunText()
{
    return "なし";
}

std::string TaskStateText(TaskState state)
{
    switch (state) {
    case TaskState::Unknown: return "不明 (タスク スケジューラに問い合わせられませんでした)";
    case TaskState::NotRegistered: return "登録されていません";
    case TaskState::Registered: return "登録されています";
    case TaskState::RegisteredScheduleUnread: return "登録されています (予定は読み取れませんでした)";
    }
    return UnknownScheduleValue();
}

std::string ScheduleUnavailableHint()
{
    return "予約は Windows のタスク スケジューラで実行するため、Windows でだけ使えます";
}

}  // namespace horumina
