// The main window driven through its widgets, as a user would.

#include "Unit1.h"
#include "Unit3.h"
#include "app/Application.h"
#include "script/TrialRun.h"
#include "shell/TShellComboBox.h"
#include "shell/TShellTreeView.h"
#include "support/FakeTaskScheduler.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QtEndian>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using testsupport::FileBytes;

namespace {

QString textOf(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* m = qobject_cast<TMemo*>(w))
        return m->Text();
    return QString();
}

// Acts on the open-file dialog as soon as it shows; press ファイル next.
// The dialog runs its own event loop: the answer comes from a timer once it
// shows. Should it never show, the case fails instead of waiting on.
void whenTheFileDialogOpens(std::function<void(QFileDialog*)> act)
{
    QTimer::singleShot(0, [act] {
        const auto dialog = [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); };
        if (!QTest::qWaitFor([&] { return dialog() != nullptr; })) {
            ADD_FAILURE() << "the open-file dialog did not show";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        act(dialog());
    });
}

bool holdsJapanese(const QString& text)
{
    for (QChar c : text)
        if ((c >= u'\u3040' && c <= u'\u30FF') || (c >= u'\u4E00' && c <= u'\u9FFF'))
            return true;
    return false;
}

}  // namespace

class MainWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(ShowMainWindow());
    }
    void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The command lines of 確認, noted down instead of started. It outlives
    // the window, whose trial run may still be waiting for its folder.
    NotedCommandLines startedLines;
};

TEST_F(MainWindowTest, EveryControlHasItsNamePlaceSizeAndStartText)
{
    struct Row {
        const char* name;
        const char* parent;  // nullptr: the window itself
        QRect geometry;
        QString text;
    };
    // One control a line, its text whole: the layout reads as a table.
    // clang-format off
    const Row rows[] = {
        {"Label7", nullptr, {56, 8, 275, 12}, QStringLiteral("操作方法：(1)～(6)まで順番に操作すればOKです")},
        {"Label1", nullptr, {8, 24, 321, 12}, QStringLiteral("（１）作成する実行ファイルの場所とファイル名を指定してください")},
        {"ShellComboBox1", nullptr, {16, 40, 153, 22}, QString()},
        {"Edit1", nullptr, {168, 40, 201, 20}, QStringLiteral("backup")},
        {"Label2", nullptr, {8, 72, 363, 12}, QStringLiteral("（２）バックアップしたいファイルを選んでください。（対象の選択をクリック)")},
        {"Edit2", nullptr, {16, 88, 353, 20}, QString()},
        {"Label8", nullptr, {40, 116, 122, 12}, QStringLiteral("バックアップ対象の選択")},
        {"Button6", nullptr, {176, 112, 73, 17}, QStringLiteral("フォルダ")},
        {"Label9", nullptr, {264, 116, 16, 12}, QStringLiteral("OR")},
        {"Button3", nullptr, {296, 112, 73, 17}, QStringLiteral("ファイル")},
        {"Label3", nullptr, {8, 136, 194, 12}, QStringLiteral("（３）保存先のフォルダを選んでください")},
        {"ShellTreeView1", nullptr, {16, 152, 353, 169}, QString()},
        {"Edit3", nullptr, {16, 328, 353, 20}, QString()},
        {"Edit4", nullptr, {152, 352, 113, 23}, QStringLiteral("backupfolder")},
        {"Button5", nullptr, {272, 352, 97, 25}, QStringLiteral("フォルダ作成")},
        {"Button2", nullptr, {272, 384, 97, 25}, QStringLiteral("選択決定")},
        {"Label4", nullptr, {8, 392, 210, 12}, QStringLiteral("（４）選択決定ボタンを押してください　－→")},
        {"GroupBox1", nullptr, {400, 16, 377, 385}, QStringLiteral("オプション（通常はいじらなくてOKです)")},
        {"Label5", nullptr, {8, 416, 704, 12}, QStringLiteral("（５）保存するファイルの個数だけ（２）～（４）を繰り返してください。以下に表示されたものだけでOKであれば「作成｣ボタンをクリックしてください")},
        {"Memo2", nullptr, {16, 432, 697, 89}, QString()},
        {"Memo1", nullptr, {24, 432, 625, 89}, QString()},
        {"Button1", nullptr, {720, 432, 49, 25}, QStringLiteral("作成")},
        {"Button4", nullptr, {720, 464, 49, 25}, QStringLiteral("クリア")},
        {"Button8", nullptr, {720, 496, 49, 25}, QStringLiteral("確認")},
        {"Button9", nullptr, {720, 528, 49, 25}, QStringLiteral("予約")},
        {"Label6", nullptr, {8, 536, 689, 16}, QStringLiteral("（６）使用方法は、このマーク　　　　　　で(1)に設定したファイル名のものをダブルクリックするだけです！")},
        {"Image1", nullptr, {216, 528, 33, 33}, QString()},
        {"CheckBox1", nullptr, {424, 32, 337, 25}, QStringLiteral("送り側の日付が受け側の日付より新しいファイルだけをコピー")},
        {"CheckBox2", nullptr, {424, 56, 337, 25}, QStringLiteral("エラーが発生しても，コピーを続ける")},
        {"CheckBox3", nullptr, {424, 82, 337, 25}, QStringLiteral("コピー中に送り側と受け側の全ファイル名を表示")},
        {"CheckBox5", nullptr, {424, 108, 337, 25}, QStringLiteral("確認メッセージなしにファイルを上書きする")},
        {"CheckBox6", nullptr, {424, 135, 297, 25}, QStringLiteral("ファイルを作成する前に確認メッセージを出す")},
        {"CheckBox7", nullptr, {424, 162, 305, 25}, QStringLiteral("空の場合を除いてディレクトリとサブディレクトリをコピー")},
        {"CheckBox4", nullptr, {424, 186, 329, 25}, QStringLiteral("受け側に存在するファイルだけをコピーする")},
        {"CheckBox8", nullptr, {424, 214, 305, 25}, QStringLiteral("読み取り専用ファイルでも上書き")},
        {"CheckBox9", nullptr, {424, 241, 305, 25}, QStringLiteral("コピー中にファイル名を非表示")},
        {"CheckBox10", nullptr, {424, 268, 305, 25}, QStringLiteral("短い名前を生成してコピー")},
        {"CheckBox12", "GroupBox1", {24, 284, 337, 17}, QStringLiteral("受けフォルダがないとき，ディレクトリとして作成してコピーする")},
        {"CheckBox13", "GroupBox1", {25, 310, 326, 21}, QStringLiteral("隠しファイルもコピーする")},
        {"CheckBox11", "GroupBox1", {24, 357, 297, 17}, QStringLiteral("確認のために一時停止を入れる")},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* w = Form1->findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(row.parent ? row.parent : "Form1"));
        if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) {
            // A label grows to its text when the font runs wider, never shrinks.
            EXPECT_EQ(w->geometry().topLeft(), row.geometry.topLeft());
            EXPECT_EQ(w->height(), row.geometry.height());
            EXPECT_GE(w->width(), row.geometry.width());
            EXPECT_LE(label->sizeHint().width(), w->width());
        } else {
            EXPECT_EQ(w->geometry(), row.geometry);
        }
        if (!row.text.isNull()) {
            EXPECT_EQ(textOf(w), row.text);
        }
        // 予約 says why it is disabled where there is no task scheduler (ScheduleTest).
        if (w != Form1->Button9) {
            EXPECT_TRUE(w->toolTip().isEmpty());
        }
    }
    EXPECT_EQ(Form1->size(), QSize(792, 566));
    EXPECT_EQ(Form1->windowIcon().isNull(), false);
    // Drawn at each size the title bar and task bar ask for up to 150 %.
    const QList<QSize> drawn{{32, 32}, {24, 24}, {48, 48}};
    EXPECT_EQ(Form1->windowIcon().availableSizes(), drawn);
    // The chooser has no icon of its own and shows the program's.
    EXPECT_EQ(Form3->windowIcon().pixmap(32).toImage(), Form1->windowIcon().pixmap(32).toImage());
}

TEST_F(MainWindowTest, LookFollowsTheWindowDescription)
{
    // Every field is cream on the screen; the folder box closed and open.
    const QColor cream(255, 251, 240);
    for (QWidget* field :
         std::initializer_list<QWidget*>{Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Memo2,
                                         Form1->ShellTreeView1, Form1->ShellComboBox1})
        EXPECT_EQ(MostCommonColour(field), cream) << field->objectName().toStdString();
    Form1->ShellComboBox1->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->ShellComboBox1->view()->isVisible(); }));
    EXPECT_EQ(MostCommonColour(Form1->ShellComboBox1->view()->window()), cream);
    Form1->ShellComboBox1->hidePopup();
    EXPECT_NE(Form1->Memo1->palette().color(QPalette::Base), cream);
    EXPECT_EQ(Form1->Button3->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    EXPECT_EQ(Form1->Label5->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(Form1->Label7->font().bold());
    struct Size {
        QWidget* control;
        int pixels;
    };
    for (const Size& s : {Size{Form1->Edit4, 15}, Size{Form1->Button1, 16}, Size{Form1->Button4, 16},
                          Size{Form1->Button8, 15}, Size{Form1->Button9, 15}, Size{Form1->Label6, 16},
                          Size{Form1->Edit1, 12}})
        EXPECT_EQ(s.control->font().pixelSize(), s.pixels) << s.control->objectName().toStdString();
    EXPECT_EQ(Form1->ShellTreeView1->indentation(), 19);
    EXPECT_EQ(Form1->ShellComboBox1->maxVisibleItems(), 8);
    // Memo2 covers Memo1; the window's own check boxes lie over the group box.
    const QObjectList& kids = Form1->children();
    EXPECT_GT(kids.indexOf(Form1->Memo2), kids.indexOf(Form1->Memo1));
    EXPECT_GT(kids.indexOf(Form1->CheckBox1), kids.indexOf(Form1->GroupBox1));
    EXPECT_EQ(Form1->childAt(300, 470), Form1->Memo2->viewport());
    EXPECT_FALSE(Form1->Image1->pixmap().isNull());
    EXPECT_EQ(Form1->Image1->pixmap().size(), QSize(31, 28));
    // Every control without a caption of its own has a name for screen readers.
    for (QWidget* w : Form1->findChildren<QWidget*>()) {
        const bool control = w->parentWidget() == Form1 || w->parentWidget() == Form1->GroupBox1;
        const bool captioned = (qobject_cast<QLabel*>(w) && w != Form1->Image1) ||
                               qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w);
        if (control && !captioned) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
}

// The mark is kept as the JPEG's decoded pixels; they must be the pixels of
// the JPEG as drawn, so a redrawn JPEG without a new copy fails here.
TEST_F(MainWindowTest, TheMarkShowsTheJpegAsDrawn)
{
    const QImage jpeg(QStringLiteral(HORUMINA_PICTURES_DIR "/batchmark.jpg"));
    ASSERT_FALSE(jpeg.isNull()) << "cannot decode " HORUMINA_PICTURES_DIR "/batchmark.jpg";
    const QImage shown = Form1->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = jpeg.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), drawn.size());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (shown.pixel(x, y) != drawn.pixel(x, y))
                FAIL() << "the mark differs from batchmark.jpg first at (" << x << ", " << y << ")";
}

// The program file's icon as Windows chooses from it: the 16-colour pictures
// at 16 and 32 pixels, and for the sizes of higher DPI and Explorer's bigger
// views full-colour ones with alpha (the 256-pixel one stored as PNG, as
// Windows expects it). Each must decode to the mug on its dark blue ground.
TEST(ProgramIconTest, CarriesEverySizeWindowsAsksFor)
{
    QFile file(QStringLiteral(HORUMINA_PICTURES_DIR "/MAINICON.ico"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
    struct Image {
        int size;
        int bits;
        bool png;
    };
    const std::vector<Image> expected{
        {16, 4, false}, {24, 32, false}, {32, 4, false}, {48, 32, false}, {256, 32, true}};
    ASSERT_GE(ico.size(), 6 + 16 * qsizetype(expected.size()));
    ASSERT_EQ(u16(0), 0);
    ASSERT_EQ(u16(2), 1) << "not an icon file";
    ASSERT_EQ(u16(4), expected.size());

    QBuffer buffer(const_cast<QByteArray*>(&ico));
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Image& e = expected[i];
        SCOPED_TRACE(e.size);
        const qsizetype entry = 6 + 16 * qsizetype(i);
        // One byte each for width and height: 256 is written as 0.
        EXPECT_EQ(quint8(ico[entry]), e.size % 256);
        EXPECT_EQ(quint8(ico[entry + 1]), e.size % 256);
        EXPECT_EQ(u16(entry + 6), e.bits);
        const quint32 length = u32(entry + 8), offset = u32(entry + 12);
        ASSERT_LE(qsizetype(offset) + qsizetype(length), ico.size());
        EXPECT_EQ(ico.mid(offset, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8), e.png);

        ASSERT_TRUE(reader.jumpToImage(int(i)));
        const QImage image = reader.read();
        ASSERT_EQ(image.size(), QSize(e.size, e.size)) << reader.errorString().toStdString();
        // Points of the 32-pixel drawing: left of the handle (the ground), in
        // the beer, in the foam; then the outermost corner.
        const auto at = [&](double x, double y) {
            return image.pixel(int(x * e.size / 32), int(y * e.size / 32));
        };
        EXPECT_EQ(at(0.5, 16.5), qRgb(0x00, 0x00, 0x80));
        EXPECT_EQ(at(20.5, 24.5), qRgb(0xFF, 0xFF, 0x00));
        EXPECT_EQ(at(13.5, 5.5), qRgb(0xFF, 0xFF, 0xFF));
        if (e.bits == 32) {
            EXPECT_LT(qAlpha(image.pixel(0, 0)), 128) << "the ground's corners are not rounded off";
        } else {
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
            std::set<QRgb> colours;
            for (int y = 0; y < e.size; ++y)
                for (int x = 0; x < e.size; ++x)
                    colours.insert(image.pixel(x, y));
            EXPECT_LE(colours.size(), 16u);
        }
    }
}

TEST_F(MainWindowTest, StartValues)
{
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("backup"));
    EXPECT_EQ(Form1->Edit2->text(), QString());
    EXPECT_EQ(Form1->Edit3->text(), q(desktop));
    EXPECT_EQ(Form1->Edit4->text(), QStringLiteral("backupfolder"));
    EXPECT_EQ(Form1->Memo1->Text(), QString());
    EXPECT_EQ(Form1->Memo2->Text(), QString());
    EXPECT_EQ(Form1->ShellComboBox1->Path(), q(desktop));
    for (QCheckBox* box : Form1->findChildren<QCheckBox*>()) {
        const bool ticked = box == Form1->CheckBox1 || box == Form1->CheckBox2 || box == Form1->CheckBox7 ||
                            box == Form1->CheckBox12;
        EXPECT_EQ(box->isChecked(), ticked) << box->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, KeysTypedAtStartDoNothingAndTheFirstTabReachesCreate)
{
    // The user's earlier batch file: a stray Space or Return must not press
    // 作成 and replace it with an empty one, nor land unseen in the script.
    const fs::path earlier = fs::path(desktop) / "backup.bat";
    std::ofstream(earlier, std::ios::binary) << "XCOPY \"C:\\old\" \"D:\\old\"\r\n";
    EXPECT_EQ(QApplication::focusWidget(), Form1);
    BoxCloser closer;
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Form1, key);
    QApplication::processEvents();
    EXPECT_TRUE(closer.boxes().empty()) << closer.texts().front().toStdString();
    EXPECT_EQ(FileBytes(earlier), "XCOPY \"C:\\old\" \"D:\\old\"\r\n");
    EXPECT_EQ(Form1->Memo1->Text(), QString());
    EXPECT_EQ(Form1->Memo1->focusPolicy(), Qt::NoFocus);

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Form1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
}

TEST_F(MainWindowTest, TabWalksTheControlsInOrder)
{
    // 予約 takes the focus where it is enabled, that is, where there is a
    // task scheduler.
    Form1->UseTaskScheduler(std::make_shared<FakeTaskScheduler>());
    Form1->Button1->setFocus();
    const std::vector<QWidget*> order = {
        Form1->Button1,    Form1->Edit1,      Form1->ShellComboBox1, Form1->Button2,        Form1->Button3,
        Form1->Edit2,      Form1->Edit3,      Form1->CheckBox1,      Form1->CheckBox2,      Form1->CheckBox3,
        Form1->CheckBox5,  Form1->CheckBox6,  Form1->CheckBox7,      Form1->CheckBox8,      Form1->CheckBox9,
        Form1->CheckBox10, Form1->Memo2,      Form1->Button4,        Form1->Button5,        Form1->Edit4,
        Form1->Button6,    Form1->Button8,    Form1->Button9,        Form1->ShellTreeView1, Form1->CheckBox11,
        Form1->CheckBox12, Form1->CheckBox13, Form1->CheckBox4};
    EXPECT_EQ(QApplication::focusWidget(), order.front());
    for (std::size_t i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i % order.size()]) << "after " << i << " tabs";
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), order.back());
}

TEST_F(MainWindowTest, DecideAppendsOneEntryPerPressWithTheOptionsOfThatMoment)
{
    Form1->Edit2->setText(QStringLiteral("C:\\data\\report.xls"));
    Form1->Edit3->setText(QStringLiteral("D:\\backupfolder"));
    press(Form1->Button2);
    EXPECT_EQ(Form1->Memo1->Text(),
              QStringLiteral("XCOPY \"C:\\data\\report.xls\" \"D:\\backupfolder\" /D /C /S /I\r\n"));
    EXPECT_EQ(Form1->Memo2->Text(), QStringLiteral("C:\\data\\report.xls  --->  D:\\backupfolder\r\n"));

    // Ticked and cleared again before the press: only the final states count.
    Form1->CheckBox4->click();
    Form1->CheckBox1->click();
    Form1->CheckBox11->click();
    Form1->CheckBox5->click();
    Form1->CheckBox5->click();
    Form1->Edit2->setText(QStringLiteral("C:\\データ"));
    press(Form1->Button2);
    EXPECT_EQ(Form1->Memo1->Text(),
              QStringLiteral("XCOPY \"C:\\data\\report.xls\" \"D:\\backupfolder\" /D /C /S /I\r\n"
                             "XCOPY \"C:\\データ\" \"D:\\backupfolder\" /C /U /S /I\r\nPAUSE\r\n"));
    EXPECT_EQ(Form1->Memo2->Text(),
              QStringLiteral("C:\\data\\report.xls  --->  D:\\backupfolder\r\n"
                             "C:\\データ  --->  D:\\backupfolder\r\nここでいったん途中経過の表示\r\n"));
    // Nothing else changed.
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("C:\\データ"));
    EXPECT_TRUE(Form1->CheckBox4->isChecked());

    press(Form1->Button4);
    EXPECT_EQ(Form1->Memo1->Text(), QString());
    EXPECT_EQ(Form1->Memo2->Text(), QString());
    EXPECT_TRUE(Form1->CheckBox4->isChecked());
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("D:\\backupfolder"));

    press(Form1->Button2);
    EXPECT_EQ(Form1->Memo1->Text(),
              QStringLiteral("XCOPY \"C:\\データ\" \"D:\\backupfolder\" /C /U /S /I\r\nPAUSE\r\n"));
}

TEST_F(MainWindowTest, SummaryEditsByTheUserStayAndLaterLinesFollowThem)
{
    Form1->Memo2->setFocus();
    QTest::keyClicks(Form1->Memo2, QStringLiteral("note: "));
    Form1->Edit2->setText(QStringLiteral("a"));
    Form1->Edit3->setText(QStringLiteral("b"));
    press(Form1->Button2);
    EXPECT_EQ(Form1->Memo2->Text(), QStringLiteral("note: a  --->  b\r\n"));
}

TEST_F(MainWindowTest, CreateWritesTheExactBytesToBackupBatOnTheDesktopAndSaysWhere)
{
    Form1->Edit2->setText(QStringLiteral("C:\\データ"));
    Form1->Edit3->setText(QStringLiteral("D:\\"));
    press(Form1->Button2);
    BoxCloser closer;
    press(Form1->Button1);
    const std::string first = "XCOPY \"C:\\\x83\x66\x81\x5B\x83\x5E\" \"D:\\\" /D /C /S /I\r\n";
    EXPECT_EQ(FileBytes(fs::path(desktop) / "backup.bat"), first);
    ASSERT_EQ(closer.texts().size(), 1u);
    EXPECT_EQ(closer.texts()[0], q(desktop) + QStringLiteral("に置いておきましたよ！"));
    EXPECT_EQ(closer.boxes()[0].title, QStringLiteral("ホルミナ"));

    // More entries, then 作成 again: the whole text is written again.
    Form1->Edit2->setText(QStringLiteral("E:\\x"));
    press(Form1->Button2);
    press(Form1->Button1);
    EXPECT_EQ(FileBytes(fs::path(desktop) / "backup.bat"),
              first + "XCOPY \"E:\\x\" \"D:\\\" /D /C /S /I\r\n");
    // The texts stay as they were.
    EXPECT_EQ(Form1->Memo2->Text(), QStringLiteral("C:\\データ  --->  D:\\\r\nE:\\x  --->  D:\\\r\n"));

    // An empty name gives ".bat"; an empty script a file of zero bytes.
    Form1->Edit1->setText(QString());
    press(Form1->Button4);
    press(Form1->Button1);
    EXPECT_TRUE(fs::exists(fs::path(desktop) / ".bat"));
    EXPECT_EQ(fs::file_size(fs::path(desktop) / ".bat"), 0u);
    EXPECT_EQ(closer.boxes().size(), 3u);
}

TEST_F(MainWindowTest, CreateRefusesWhatTheScriptFolderCannotTake)
{
    // A virtual folder: its display name is no folder.
    const int computer = Form1->ShellComboBox1->findText(QStringLiteral("マイ コンピュータ"));
    ASSERT_GE(computer, 0);
    Form1->ShellComboBox1->setCurrentIndex(computer);
    BoxCloser closer;
    press(Form1->Button1);
    ASSERT_EQ(closer.boxes().size(), 1u);
    EXPECT_EQ(closer.boxes()[0].objectName, QStringLiteral("ErrorBox"));
    EXPECT_EQ(closer.texts()[0], QStringLiteral("ファイル マイ コンピュータ\\backup.bat を作成できません."));
}

TEST_F(MainWindowTest, CreateRefusesACharacterShiftJisCannotHoldAndKeepsTheEarlierFile)
{
    Form1->Edit2->setText(QStringLiteral("a"));
    press(Form1->Button2);
    BoxCloser closer;
    press(Form1->Button1);
    const std::string earlier = FileBytes(fs::path(desktop) / "backup.bat");
    Form1->Edit2->setText(QString::fromUtf8("C:\\ビール\xF0\x9F\x8D\xBA"));
    press(Form1->Button2);
    press(Form1->Button1);
    ASSERT_EQ(closer.boxes().size(), 2u);
    EXPECT_EQ(closer.boxes()[1].objectName, QStringLiteral("ErrorBox"));
    EXPECT_TRUE(closer.texts()[1].contains(QStringLiteral("U+1F37A"))) << closer.texts()[1].toStdString();
    EXPECT_EQ(FileBytes(fs::path(desktop) / "backup.bat"), earlier);
}

TEST_F(MainWindowTest, CheckHandsTheTwoCommandLinesToTheProcessStart)
{
    std::vector<std::string>& started = startedLines.lines;
    Form1->CommandLines = &startedLines;
    Form1->Edit1->setText(QStringLiteral("my backup"));
    const std::string existing = (fs::path(desktop) / "back up").string();
    fs::create_directory(existing);
    Form1->Edit3->setText(q(existing));
    press(Form1->Button8);
    EXPECT_EQ(started, (std::vector<std::string>{desktop + "\\my backup.bat", "explorer " + existing}));

    // A destination that the batch file's XCOPY is still to make opens once
    // it is there, never before; the window goes on meanwhile.
    started.clear();
    const std::string later = (fs::path(desktop) / "made by the copy").string();
    Form1->Edit3->setText(q(later));
    press(Form1->Button8);
    EXPECT_EQ(started, (std::vector<std::string>{desktop + "\\my backup.bat"}));
    QTest::qWait(300);
    EXPECT_EQ(started.size(), 1u);
    fs::create_directory(later);
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.size() == 2; }, 2000));
    EXPECT_EQ(started, (std::vector<std::string>{desktop + "\\my backup.bat", "explorer " + later}));

    started.clear();
    Form1->Edit3->setText(QString());
    press(Form1->Button8);
    EXPECT_EQ(started, (std::vector<std::string>{desktop + "\\my backup.bat", "explorer "}));
}

TEST_F(MainWindowTest, FileButtonFillsTheSourcePathAndCancelChangesNothing)
{
    const fs::path chosen = fs::path(desktop) / "report.xls";
    std::ofstream(chosen).put('x');
    Form1->Edit2->setText(QStringLiteral("C:\\folder from the chooser"));

    whenTheFileDialogOpens([](QFileDialog* d) { d->reject(); });
    press(Form1->Button3);
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("C:\\folder from the chooser"));

    QString shownName;
    whenTheFileDialogOpens([&](QFileDialog* d) {
        d->selectFile(q(chosen.string()));
        QMetaObject::invokeMethod(d, "accept");
    });
    press(Form1->Button3);
    EXPECT_EQ(Form1->Edit2->text(), q(chosen.string()));

    // The second time, the dialog starts at the file chosen the first time.
    whenTheFileDialogOpens([&](QFileDialog* d) {
        shownName = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        d->reject();
    });
    press(Form1->Button3);
    EXPECT_EQ(shownName, q(chosen.string()));
    EXPECT_EQ(Form1->Edit2->text(), q(chosen.string()));
}

#ifndef _WIN32
// ホルミナ keeps nothing from one run to the next: a whole session (the file
// dialog chosen from and cancelled, the chooser, フォルダ作成, 選択決定,
// 作成, the program ended) leaves nothing under HOME but the batch file and
// the folder the user made. Qt's file dialog would store its history in the
// user's settings as it closes. (On Windows the system's dialog is shown;
// the registry is compared around a real session under wine.)
TEST_F(MainWindowTest, NothingIsWrittenButTheBatchFileAndTheFolderTheUserMade)
{
    auto everything = [this] {
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(home))
            found.insert(fs::relative(entry.path(), home).string());
        return found;
    };
    const fs::path source = fs::path(desktop) / "report.xls";
    std::ofstream(source).put('x');
    const std::set<std::string> before = everything();

    whenTheFileDialogOpens([&](QFileDialog* d) {
        d->selectFile(q(source.string()));
        QMetaObject::invokeMethod(d, "accept");
    });
    press(Form1->Button3);
    whenTheFileDialogOpens([](QFileDialog* d) { d->reject(); });
    press(Form1->Button3);
    press(Form1->Button6);
    Form3->close();
    {
        BoxCloser closer;
        press(Form1->Button5);
        press(Form1->Button2);
        press(Form1->Button1);
        ASSERT_EQ(closer.boxes().size(), 2u) << "the folder made, the batch file saved";
    }
    EndProgram();
    StartProgram();

    std::set<std::string> added;
    for (const std::string& path : everything())
        if (!before.count(path))
            added.insert(path);
    const std::string desktopInHome = fs::relative(desktop, home).string();
    EXPECT_EQ(added, (std::set<std::string>{desktopInHome + "/backupfolder", desktopInHome + "/backup.bat"}));
}
#endif

// The toolkit's own texts speak Japanese, whatever the system's language: the
// open-file dialog behind ファイル and the edit menu of a field (the folder
// trees edit names in the same kind of field).
TEST_F(MainWindowTest, TheToolkitsOwnTextsAreJapanese)
{
    struct Shown {
        const char* what;
        QString text;
    };
    std::vector<Shown> shown;
    whenTheFileDialogOpens([&](QFileDialog* d) {
        auto label = [d](const char* name) {
            return d->findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        shown = {{"title", d->windowTitle()},
                 {"look in", label("lookInLabel")},
                 {"file name", label("fileNameLabel")},
                 {"files of type", label("fileTypeLabel")},
                 {"type filter", d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText()},
                 {"open", buttons->button(QDialogButtonBox::Open)->text()},
                 {"cancel", buttons->button(QDialogButtonBox::Cancel)->text()}};
        d->reject();
    });
    press(Form1->Button3);
    ASSERT_FALSE(shown.empty());
    const std::unique_ptr<QMenu> menu(Form1->Edit1->createStandardContextMenu());
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            shown.push_back({"edit menu", action->text()});
    for (const Shown& s : shown)
        EXPECT_TRUE(holdsJapanese(s.text)) << s.what << ": " << s.text.toStdString();
}

TEST_F(MainWindowTest, FolderButtonShowsOneChooserWithoutBlockingTheMainWindow)
{
    press(Form1->Button6);
    EXPECT_TRUE(Form3->isVisible());
    press(Form1->Button6);
    EXPECT_TRUE(Form3->isVisible());
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += w->isVisible() && qobject_cast<TForm*>(w) != nullptr;
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(Form3->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
