// ホルミナ as the start-up benchmark starts it: the program's own start-up and
// windows, built on the same library as the program, with the first paint of
// the main window reported, after which it quits.
//
//   StartupProbe                 as StartupBench runs it (or valgrind)
//   StartupProbe --texts FILE    writes the texts of both windows, with the
//                                font each is drawn in, as a table for the
//                                floor program, and quits without showing
//   StartupProbe --layout FILE   writes where every control of the main
//                                window, the chooser and the 予約 dialog sits
//                                (FormLayout.h), and quits without showing

#include "FirstPaint.h"
#include "FormLayout.h"
#include "Startup.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"
#include "app/Application.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ShownText {
    QString text;
    int pixels = 0;
    bool bold = false;
    bool checkBox = false;

    bool operator==(const ShownText& other) const
    {
        return text == other.text && pixels == other.pixels && bold == other.bold;
    }
};

// Every text that a window's own code puts on it: its captions, labels and
// the fields' starting texts. The folder controls' contents (folder names,
// and the path that the destination tree writes into its field) are the
// machine's, not the window's, and the floor has none of them.
void collectTexts(const QWidget* form, std::vector<ShownText>& texts)
{
    for (const QWidget* control : form->findChildren<QWidget*>()) {
        const QWidget* parent = control->parentWidget();
        if (parent != form && !qobject_cast<const QGroupBox*>(parent))
            continue;
        ShownText shown{{}, control->font().pixelSize(), control->font().bold(), false};
        if (const auto* label = qobject_cast<const QLabel*>(control))
            shown.text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            shown.text = button->text();
            shown.checkBox = qobject_cast<const QCheckBox*>(control) != nullptr;
        } else if (const auto* group = qobject_cast<const QGroupBox*>(control))
            shown.text = group->title();
        else if (const auto* field = qobject_cast<const QLineEdit*>(control);
                 field && !QDir::isAbsolutePath(field->text()))
            shown.text = field->text();
        if (!shown.text.isEmpty() && std::find(texts.begin(), texts.end(), shown) == texts.end())
            texts.push_back(shown);
    }
}

// A C++ string literal of UTF-8 text; octal escapes stop by themselves.
std::string literal(const QString& text)
{
    std::string out = "QStringLiteral(\"";
    for (const char c : text.toStdString()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\")";
}

bool save(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

bool writeTexts(const QString& path)
{
    // The main window's title and size are the floor window's own; the other
    // window's title is one more text.
    std::vector<ShownText> texts;
    collectTexts(Form1, texts);
    texts.push_back({Form3->windowTitle(), Form3->font().pixelSize(), Form3->font().bold(), false});
    collectTexts(Form3, texts);

    std::string table = "// Written by StartupProbe --texts from the windows it created.\n";
    table += "const QString kMainWindowTitle = " + literal(Form1->windowTitle()) + ";\n";
    table += "const QSize kMainWindowSize(" + std::to_string(Form1->width()) + ", " +
             std::to_string(Form1->height()) + ");\n";
    table += "const WindowText kWindowTexts[] = {\n";
    for (const ShownText& shown : texts)
        table += "    {" + literal(shown.text) + ", " + std::to_string(shown.pixels) + ", " +
                 (shown.bold ? "true" : "false") + ", " + (shown.checkBox ? "true" : "false") + "},\n";
    table += "};\n";
    return save(path, QByteArray::fromStdString(table));
}

bool writeLayout(const QString& path)
{
    // The 予約 dialog as 予約 creates it on its first press, not opened: no
    // task scheduler is asked.
    if (!Form4)
        Application->CreateForm(Form4);
    using horumina::bench::FormLayout;
    return save(path, (FormLayout(*Form1) + FormLayout(*Form3) + FormLayout(*Form4)).toUtf8());
}

}  // namespace

int main(int argc, char** argv)
{
    TQtApplication toolkit(argc, argv);
    StartProgram();
    if (argc == 3 && (std::strcmp(argv[1], "--texts") == 0 || std::strcmp(argv[1], "--layout") == 0)) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        const bool written = std::strcmp(argv[1], "--texts") == 0 ? writeTexts(path) : writeLayout(path);
        EndProgram();
        return written ? 0 : 1;
    }
    horumina::bench::ReportFirstPaint(Application->MainForm());
    Application->Run();
    EndProgram();
    return 0;
}
