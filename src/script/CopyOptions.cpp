#include "script/CopyOptions.h"

namespace horumina {

// One option a line, its caption whole.
// clang-format off
const std::array<CopyOption, 13> kCopyOptions = {{
    {"CheckBox1", "送り側の日付が受け側の日付より新しいファイルだけをコピー", true, " /D", &TCopyOptions::CheckBox1},
    {"CheckBox2", "エラーが発生しても，コピーを続ける", true, " /C", &TCopyOptions::CheckBox2},
    {"CheckBox3", "コピー中に送り側と受け側の全ファイル名を表示", false, " /F", &TCopyOptions::CheckBox3},
    {"CheckBox4", "受け側に存在するファイルだけをコピーする", false, " /U", &TCopyOptions::CheckBox4},
    {"CheckBox5", "確認メッセージなしにファイルを上書きする", false, " /Y", &TCopyOptions::CheckBox5},
    {"CheckBox6", "ファイルを作成する前に確認メッセージを出す", false, " /P", &TCopyOptions::CheckBox6},
    {"CheckBox7", "空の場合を除いてディレクトリとサブディレクトリをコピー", true, " /S", &TCopyOptions::CheckBox7},
    {"CheckBox8", "読み取り専用ファイルでも上書き", false, " /R", &TCopyOptions::CheckBox8},
    {"CheckBox9", "コピー中にファイル名を非表示", false, " /Q", &TCopyOptions::CheckBox9},
    {"CheckBox10", "短い名前を生成してコピー", false, " /N", &TCopyOptions::CheckBox10},
    {"CheckBox12", "受けフォルダがないとき，ディレクトリとして作成してコピーする", true, " /I", &TCopyOptions::CheckBox12},
    {"CheckBox13", "隠しファイルもコピーする", false, " /H", &TCopyOptions::CheckBox13},
    {"CheckBox11", "確認のために一時停止を入れる", false, "", &TCopyOptions::CheckBox11},
}};
// clang-format on

TCopyOptions TCopyOptions::AtStart()
{
    TCopyOptions options;
    for (const CopyOption& option : kCopyOptions)
        options.*option.state = option.tickedAtStart;
    return options;
}

const CopyOption& PauseOption()
{
    return kCopyOptions.back();
}

const CopyOption* FindCopyOption(std::string_view control)
{
    for (const CopyOption& option : kCopyOptions)
        if (option.control == control)
            return &option;
    return nullptr;
}

}  // namespace horumina
