#include "windows/RoundTripPairs.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace roundtrip {
namespace {

using Atoms = std::vector<std::string_view>;

const Atoms kPlain = {"a", "b", "x", "Q", "z9", "data", "report", "0", "7", "Backup"};
const Atoms kBlank = {" ", "  "};
const Atoms kPunct = {"^", "&", "!", "(", ")", "'", ",", ";", "=",  "+",  "[",   "]",   "{",
                      "}", "@", "#", "$", "~", "`", "-", "_", "^&", "&&", "(x)", "!x!", "^^"};
// cmd reads %…% and %1 in a batch file, %% as one %; %cd% and %random% are
// cmd's own, not variables of the environment.
const Atoms kPercent = {"%",    "%%",       "50%off", "100%",   "%1",    "%0",  "%~n0",
                        "%cd%", "%random%", "a%b%c",  "%日本%", "%%x%%", "%%%", "%errorlevel%"};
// ソ 表 能 十 予 end in the byte of "\" in Shift-JIS, ポ in that of "|".
const Atoms kJapanese = {"日本語", "表",     "ソ",     "能", "ポ", "十",        "予",
                         "データ", "報告書", "あいう", "ー", "①",  "二〇二四年"};
const Atoms kHalfKana = {"ｱ", "ｶﾞ", "ﾊﾟ", "ｰ", "ﾝ", "｡", "｢", "｣", "･", "ｿ"};
// Inside a name only: Windows drops a dot or a blank that ends one.
const Atoms kDots = {".", "..", ". .", " . "};
// One UTF-16 unit each, for paths of an exact length.
const Atoms kSingle = {"a", "b", "x", "7", " ", "^", "&", "!", "'", "-", "=", "(", "表", "ｱ", "日"};
// A name holds at most 255 bytes on a Linux file system, which is what wine's
// drives are: a name near 255 units is made of one-byte characters.
constexpr std::size_t kOneByteSingles = 12;
const Atoms kExtensions = {"", ".txt", ".xls", ".dat", ".日本"};

enum Alphabet : unsigned {
    Plain = 1,
    Blank = 2,
    Punct = 4,
    Percent = 8,
    Japanese = 16,
    HalfKana = 32,
    Dots = 64,
    Everything = 127,
};

// Characters that 選択決定 refuses though a Windows name may hold them: DEL,
// C1 controls, and the bidirectional controls, which would show the user a
// path other than the one written.
const std::vector<char32_t> kRefused = {0x7F,   0x80,   0x85,   0x9F,   0x202A, 0x202B, 0x202C,
                                        0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069};

// The engine alone is fixed by the standard; distributions are not, so the
// draws are made here.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    std::size_t Below(std::size_t n) { return engine_() % n; }
    std::size_t Between(std::size_t low, std::size_t high) { return low + Below(high - low + 1); }
    bool Chance(unsigned percent) { return Below(100) < percent; }
    std::string_view Pick(const Atoms& atoms) { return atoms[Below(atoms.size())]; }

private:
    std::mt19937 engine_;
};

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool Reserved(const std::string& name)
{
    std::string base = Lower(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    static const std::set<std::string> reserved = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    if (reserved.count(base))
        return true;
    return base.size() == 4 && (base.rfind("com", 0) == 0 || base.rfind("lpt", 0) == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

class Generator {
public:
    Generator(std::uint32_t seed, const Places& places) : draw_(seed), places_(places) {}

    Plan Make(int count);

private:
    std::string Name(unsigned alphabets, std::size_t maxAtoms);
    std::string UniqueName(std::set<std::string>& taken, unsigned alphabets, std::size_t maxAtoms, bool file);
    std::string Bytes();
    std::string OfLength(std::size_t units, bool oneByte = false);
    std::string PadTo(const std::string& base, std::size_t length, const std::string& suffix);
    Tree Contents(unsigned alphabets, const std::string& sourceAt, const std::string& landing,
                  const std::string& topPrefix = {});
    static void MakeTree(Pair& pair, const std::string& at, const Tree& tree);

    Pair FolderPair(int id, unsigned alphabets);
    Pair FilePair(int id, unsigned alphabets);
    Pair NearLimit(int id);
    Pair PastLimit(int id);
    Pair LongName(int id);
    Pair EndingInBackslash(int id);
    Pair DriveRoot(int id);
    Pair Reference(int id, Plan& plan);
    Pair RefusedCharacter(int id);

    std::string S(int id) const { return places_.work + "\\s" + std::to_string(id); }
    std::string D(int id) const { return places_.work + "\\d" + std::to_string(id); }

    Draw draw_;
    const Places& places_;
    bool sourceDriveUsed_ = false;
};

std::string Generator::Name(unsigned alphabets, std::size_t maxAtoms)
{
    std::vector<const Atoms*> from;
    for (const auto& [bit, atoms] :
         std::initializer_list<std::pair<unsigned, const Atoms*>>{{Plain, &kPlain},
                                                                  {Blank, &kBlank},
                                                                  {Punct, &kPunct},
                                                                  {Percent, &kPercent},
                                                                  {Japanese, &kJapanese},
                                                                  {HalfKana, &kHalfKana},
                                                                  {Dots, &kDots}})
        if (alphabets & bit)
            from.push_back(atoms);
    std::string name;
    const std::size_t atoms = draw_.Between(1, maxAtoms);
    for (std::size_t i = 0; i < atoms; ++i)
        name += draw_.Pick(*from[draw_.Below(from.size())]);
    if (name.back() == ' ' || name.back() == '.')
        name += draw_.Pick(kPlain);
    if (Reserved(name))
        name = "x" + name;
    return name;
}

std::string Generator::UniqueName(std::set<std::string>& taken, unsigned alphabets, std::size_t maxAtoms,
                                  bool file)
{
    for (;;) {
        std::string name = Name(alphabets, maxAtoms);
        if (file)
            name += draw_.Pick(kExtensions);
        if (taken.insert(Lower(name)).second)
            return name;
    }
}

std::string Generator::Bytes()
{
    std::string bytes;
    switch (draw_.Below(4)) {
    case 0: break;  // empty
    case 1:
        for (std::size_t i = draw_.Between(1, 4); i > 0; --i)
            bytes += "line " + std::to_string(draw_.Below(1000)) + "\r\n";
        break;
    default:
        for (std::size_t i = draw_.Between(1, 300); i > 0; --i)
            bytes += static_cast<char>(draw_.Below(256));
    }
    return bytes;
}

std::string Generator::OfLength(std::size_t units, bool oneByte)
{
    std::string s;
    for (std::size_t i = 0; i + 1 < units; ++i)
        s += kSingle[draw_.Below(oneByte ? kOneByteSingles : kSingle.size())];
    return s + "z";  // never ends in a blank
}

// `base` + "\" + folders + a last name ending in `suffix`, `length` units in all.
std::string Generator::PadTo(const std::string& base, std::size_t length, const std::string& suffix)
{
    std::size_t need = length - Utf16Length(base) - 1 - Utf16Length(suffix);
    std::string path = base;
    while (need > 0) {
        std::size_t chunk = std::min<std::size_t>(need, 80);  // 240 bytes at most
        if (need - chunk == 1)
            --chunk;
        need -= chunk;
        path += '\\';
        path += OfLength(chunk);
        if (need > 0)
            --need;  // the next "\"
    }
    return path + suffix;
}

// A few files and folders, none empty (XCOPY /S leaves an empty folder out),
// none whose path at the source or at the landing passes the limit.
Tree Generator::Contents(unsigned alphabets, const std::string& sourceAt, const std::string& landing,
                         const std::string& topPrefix)
{
    const std::size_t room =
        kLongestPath - std::max(Utf16Length(sourceAt), Utf16Length(landing)) - 1;  // after "…\"
    Tree tree;
    std::set<std::string> top;
    for (std::size_t i = draw_.Between(1, 3); i > 0; --i)
        tree.push_back({topPrefix + UniqueName(top, alphabets, 3, true), false, Bytes()});
    for (std::size_t i = draw_.Below(3); i > 0; --i) {
        const std::string folder = topPrefix + UniqueName(top, alphabets, 3, false);
        tree.push_back({folder, true, {}});
        std::set<std::string> inner;
        for (std::size_t j = draw_.Between(1, 2); j > 0; --j)
            tree.push_back({folder + "\\" + UniqueName(inner, alphabets, 2, true), false, Bytes()});
        if (draw_.Chance(30)) {
            const std::string deeper = folder + "\\" + UniqueName(inner, alphabets, 2, false);
            tree.push_back({deeper, true, {}});
            tree.push_back({deeper + "\\" + Name(alphabets, 2), false, Bytes()});
        }
    }
    std::erase_if(tree, [&](const Entry& e) { return Utf16Length(e.path) > room; });
    std::erase_if(tree, [&](const Entry& e) {
        return e.folder && std::none_of(tree.begin(), tree.end(), [&](const Entry& f) {
                   return !f.folder && f.path.rfind(e.path + "\\", 0) == 0;
               });
    });
    if (std::none_of(tree.begin(), tree.end(), [](const Entry& e) { return !e.folder; }))
        tree.push_back({topPrefix + "f", false, Bytes()});
    return tree;
}

void Generator::MakeTree(Pair& pair, const std::string& at, const Tree& tree)
{
    pair.make.push_back({at, true, {}});
    for (const Entry& e : tree)
        pair.make.push_back({at + "\\" + e.path, e.folder, e.bytes});
}

Pair Generator::FolderPair(int id, unsigned alphabets)
{
    Pair pair;
    std::string parent = S(id);
    // A blank that ends a folder in the middle of a path stays part of its name.
    if (draw_.Chance(25)) {
        parent += "\\" + Name(alphabets, 2) + " ";
        pair.make.push_back({parent, true, {}});
    }
    const std::string sourceAt = parent + "\\" + Name(alphabets, 3);
    pair.source = sourceAt;
    pair.destination = D(id) + "\\" + Name(alphabets, 3);
    if (draw_.Chance(30))  // picked in the tree after フォルダ作成
        pair.make.push_back({pair.destination, true, {}});
    pair.landing = pair.destination;
    pair.expected = Contents(alphabets, sourceAt, pair.landing);
    MakeTree(pair, sourceAt, pair.expected);
    return pair;
}

// XCOPY asks "file or folder?" for one file into a folder that does not
// exist: the user picks the destination in the tree, so it is there.
Pair Generator::FilePair(int id, unsigned alphabets)
{
    Pair pair;
    std::set<std::string> taken;
    const std::string name = UniqueName(taken, alphabets, 4, true);
    const std::string bytes = Bytes();
    pair.source = S(id) + "\\" + name;
    pair.destination = D(id) + "\\" + Name(alphabets, 3);
    pair.make = {{pair.source, false, bytes}, {pair.destination, true, {}}};
    pair.landing = pair.destination;
    pair.expected = {{name, false, bytes}};
    return pair;
}

Pair Generator::NearLimit(int id)
{
    Pair pair;
    const std::string bytes = Bytes();
    if (draw_.Chance(50)) {  // the source file itself
        pair.source = PadTo(S(id), draw_.Between(kLongestPath - 19, kLongestPath), ".txt");
        pair.destination = D(id);
        const std::string name = pair.source.substr(pair.source.rfind('\\') + 1);
        pair.make = {{pair.source, false, bytes}, {pair.destination, true, {}}};
        pair.expected = {{name, false, bytes}};
    } else {  // the destination, with room for the file's name
        const std::string name = "f" + std::to_string(draw_.Below(10)) + ".txt";
        pair.source = S(id) + "\\" + name;
        pair.destination = PadTo(D(id), draw_.Between(kLongestPath - 19, kLongestPath - 1 - name.size()), "");
        pair.make = {{pair.source, false, bytes}, {pair.destination, true, {}}};
        pair.expected = {{name, false, bytes}};
    }
    pair.landing = pair.destination;
    return pair;
}

Pair Generator::PastLimit(int id)
{
    Pair pair;
    pair.outcome = Outcome::RefusedPath;
    const std::size_t length = draw_.Chance(30) ? kLongestPath + 1 : draw_.Between(kLongestPath + 2, 300);
    switch (draw_.Below(3)) {
    case 0:
        pair.refusedSource = true;
        pair.source = PadTo(S(id), length, ".txt");
        pair.destination = D(id);
        pair.make = {{pair.source, false, Bytes()}, {pair.destination, true, {}}};
        break;
    case 1:
        pair.source = S(id) + "\\f.txt";
        pair.destination = PadTo(D(id), length, "");
        pair.make = {{pair.source, false, Bytes()}};
        break;
    default:  // past cmd's line too: its tail would run as a command
        pair.outcome = Outcome::RefusedLong;
        pair.source = S(id) + "\\" + std::string(draw_.Between(8000, 9000), 'x') + " & echo INJECTED>" +
                      places_.work + "\\injected" + std::to_string(id) + ".txt";
        pair.destination = D(id);
    }
    pair.landing = D(id);
    return pair;
}

// A name of up to 255 units fits under a drive root alone. The copy goes to
// another drive: XCOPY /S of one file also takes the files of that name in
// every folder below the source's folder, the destination included. For the
// same reason a file copied from a drive root lies on a drive of its own
// that holds no folder: below a folder of a long name, the name searched
// for would pass the path limit (wine's XCOPY then never returns).
Pair Generator::LongName(int id)
{
    if (places_.shortDrive.empty() || places_.landingDrive.empty() || places_.rootFileDrive.empty())
        return FolderPair(id, Everything);
    Pair pair;
    const std::string number = std::to_string(id);
    const std::string bytes = Bytes();
    pair.destination = places_.landingDrive + "\\" + number;
    pair.landing = pair.destination;
    switch (draw_.Below(3)) {
    case 0: {  // 255 units, from root to root
        const std::string name = "r" + number + "-" + OfLength(255 - 2 - number.size(), true);
        pair.source = places_.rootFileDrive + "\\" + name;
        pair.destination = places_.landingDrive + "\\";
        pair.landing = places_.landingDrive;
        pair.sharedLanding = true;
        pair.make = {{pair.source, false, bytes}};
        pair.expected = {{name, false, bytes}};
        break;
    }
    case 1: {  // a file in a folder of its own, the copy as long
        const std::size_t longest = kLongestPath - Utf16Length(pair.destination) - 1;
        const std::string name = OfLength(draw_.Between(longest - 12, longest - 4), true) + ".txt";
        pair.source = places_.shortDrive + "\\" + number + "\\" + name;
        pair.make = {{pair.source, false, bytes}, {pair.destination, true, {}}};
        pair.expected = {{name, false, bytes}};
        break;
    }
    default: {  // a folder of that name, and a short file in it
        const std::string name = OfLength(draw_.Between(240, 252), true);
        pair.source = places_.shortDrive + "\\" + name;
        pair.make = {{pair.source, true, {}}, {pair.source + "\\f", false, bytes}};
        pair.expected = {{"f", false, bytes}};
    }
    }
    return pair;
}

// A "\" before the closing quote: to a program that splits its command line
// by the C rules, \" is a quote inside the argument.
Pair Generator::EndingInBackslash(int id)
{
    Pair pair = FolderPair(id, Plain | Blank | Japanese | Punct);
    switch (draw_.Below(3)) {
    case 0: pair.source += "\\"; break;
    case 1: pair.destination += "\\"; break;
    default: pair.source += "\\"; pair.destination += "\\";
    }
    return pair;
}

Pair Generator::DriveRoot(int id)
{
    if (!sourceDriveUsed_ && !places_.sourceDrive.empty()) {  // the whole drive, once
        sourceDriveUsed_ = true;
        Pair pair;
        pair.source = places_.sourceDrive + "\\";
        pair.destination = D(id) + "\\" + Name(Plain | Japanese, 2);
        pair.landing = pair.destination;
        pair.expected = Contents(Plain | Blank | Punct | Japanese, places_.sourceDrive, pair.landing);
        for (const Entry& e : pair.expected)
            pair.make.push_back({places_.sourceDrive + "\\" + e.path, e.folder, e.bytes});
        return pair;
    }
    if (places_.landingDrive.empty())
        return EndingInBackslash(id);
    // Into the root of a drive that the other rows share: every top name
    // carries the row's number.
    Pair pair;
    pair.destination = places_.landingDrive + "\\";
    pair.landing = places_.landingDrive;
    pair.sharedLanding = true;
    const std::string prefix = "r" + std::to_string(id) + "-";
    if (draw_.Chance(40)) {
        std::set<std::string> taken;
        const std::string name = prefix + UniqueName(taken, Plain | Blank | Punct | Japanese, 3, true);
        const std::string bytes = Bytes();
        pair.source = S(id) + "\\" + name;
        pair.make = {{pair.source, false, bytes}};
        pair.expected = {{name, false, bytes}};
    } else {
        pair.source = S(id) + "\\" + Name(Plain | Japanese | Blank, 3);
        pair.expected = Contents(Plain | Blank | Punct | Japanese, pair.source, pair.landing, prefix);
        MakeTree(pair, pair.source, pair.expected);
    }
    return pair;
}

// A path typed with %NAME% serves every user of a PC. What exists decides:
// a path that exists as written is literal; otherwise a %NAME% naming a
// variable of the environment stays a reference for cmd to expand.
// No value holds a "%": wine's cmd reads the "%" of an expanded value once
// more, which Windows' cmd does not, so such a value would test wine.
Pair Generator::Reference(int id, Plan& plan)
{
    Pair pair;
    const unsigned alphabets = Plain | Blank | Japanese | Punct | (draw_.Chance(50) ? Percent : 0u);
    const std::string tail = "\\s" + std::to_string(id) + "\\" + Name(alphabets, 3);
    switch (draw_.Below(4)) {
    case 0:
    case 1: {
        const std::string variable = draw_.Chance(50) ? "%HORUMINA_RT_ROOT%" : "%horumina_rt_root%";
        const std::string landingName = Name(alphabets, 3);
        pair.source = variable + tail;
        pair.destination = variable + "\\d" + std::to_string(id) + "\\" + landingName;
        pair.landing = D(id) + "\\" + landingName;
        pair.expected = Contents(alphabets, places_.work + tail, pair.landing);
        MakeTree(pair, places_.work + tail, pair.expected);
        break;
    }
    case 2:
        if (!places_.profile.empty()) {
            pair.source = "%USERPROFILE%\\" + places_.profileScratch + tail;
            pair.destination = D(id) + "\\" + Name(alphabets, 2);
            pair.landing = pair.destination;
            const std::string at = places_.profile + "\\" + places_.profileScratch + tail;
            pair.expected = Contents(alphabets, at, pair.landing);
            MakeTree(pair, at, pair.expected);
            break;
        }
        [[fallthrough]];
    default: {
        // A folder literally named %HORUMINA_RT_Dn% beside the folder that
        // the variable names: the source exists as written and is copied
        // from there; the destination does not, and lands where the
        // variable points.
        const std::string variable = "HORUMINA_RT_D" + std::to_string(id);
        const std::string elsewhere = "elsewhere" + std::to_string(id);
        plan.environment.push_back({variable, elsewhere});
        const std::string literal = S(id) + "\\%" + variable + "%";
        pair.source = literal;
        pair.destination = D(id) + "\\%" + variable + "%";
        pair.landing = D(id) + "\\" + elsewhere;
        pair.expected = Contents(Plain | Japanese, literal, pair.landing);
        MakeTree(pair, literal, pair.expected);
        Tree decoy = {{"decoy.txt", false, "not this one"}};
        MakeTree(pair, S(id) + "\\" + elsewhere, decoy);
    }
    }
    return pair;
}

Pair Generator::RefusedCharacter(int id)
{
    Pair pair = draw_.Chance(50) ? FilePair(id, Plain | Blank | Japanese) : FolderPair(id, Plain | Japanese);
    const char32_t c = kRefused[draw_.Below(kRefused.size())];
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    pair.outcome = Outcome::RefusedCharacter;
    pair.refusedCode = code;
    pair.refusedCharacter = c;
    pair.refusedSource = draw_.Chance(50);
    std::string& path = pair.refusedSource ? pair.source : pair.destination;
    const std::string before = path;
    path.insert(path.rfind('\\') + 1, horumina::platform::EncodeUtf8(c));  // at the start of the last name
    for (Entry& e : pair.make)
        if (e.path.rfind(before, 0) == 0)
            e.path.replace(0, before.size(), path);
    return pair;
}

Plan Generator::Make(int count)
{
    Plan plan;
    plan.environment.push_back({"HORUMINA_RT_ROOT", places_.work});
    for (int id = 1; id <= count; ++id) {
        const std::size_t kind = static_cast<std::size_t>(id - 1) % Kinds().size();
        Pair pair;
        switch (kind) {
        case 0: pair = FolderPair(id, Plain | Blank | Punct | Dots); break;
        case 1:
            pair = draw_.Chance(70) ? FolderPair(id, Plain | Blank | Percent) : FilePair(id, Plain | Percent);
            break;
        case 2: pair = FolderPair(id, Plain | Blank | Japanese | HalfKana); break;
        case 3: pair = FolderPair(id, Everything); break;
        case 4: pair = FilePair(id, Everything); break;
        case 5: pair = NearLimit(id); break;
        case 6: pair = PastLimit(id); break;
        case 7: pair = LongName(id); break;
        case 8: pair = EndingInBackslash(id); break;
        case 9: pair = DriveRoot(id); break;
        case 10: pair = Reference(id, plan); break;
        default: pair = RefusedCharacter(id);
        }
        pair.id = id;
        pair.kind = Kinds()[kind];
        std::sort(pair.expected.begin(), pair.expected.end(),
                  [](const Entry& a, const Entry& b) { return a.path < b.path; });
        plan.pairs.push_back(std::move(pair));
    }
    return plan;
}

}  // namespace

const std::vector<std::string>& Kinds()
{
    static const std::vector<std::string> kinds = {
        "blanks, punctuation, dots",
        "% in names",
        "Japanese, half-width kana",
        "everything mixed",
        "one file",
        "path near 259",
        "path past 259, line past 8191",
        "name near 255",
        "path ending in \\",
        "drive root",
        "%NAME% reference",
        "refused character",
    };
    return kinds;
}

Plan MakePlan(std::uint32_t seed, int count, const Places& places)
{
    return Generator(seed, places).Make(count);
}

std::vector<std::string> CompareTrees(Tree expected, Tree actual)
{
    std::map<std::string, const Entry*> want, got;
    for (const Entry& e : expected)
        want[e.path] = &e;
    for (const Entry& e : actual)
        got[e.path] = &e;
    std::vector<std::string> differences;
    for (const auto& [path, e] : want) {
        const auto it = got.find(path);
        if (it == got.end())
            differences.push_back("missing " + path);
        else if (it->second->folder != e->folder)
            differences.push_back((e->folder ? "a file, not a folder: " : "a folder, not a file: ") + path);
        else if (it->second->bytes != e->bytes)
            differences.push_back("other bytes (" + std::to_string(it->second->bytes.size()) + " for " +
                                  std::to_string(e->bytes.size()) + "): " + path);
    }
    for (const auto& [path, e] : got)
        if (!want.count(path))
            differences.push_back("extra " + path);
    return differences;
}

std::size_t Utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            ++units;
        if (b >= 0xF0)
            ++units;  // a surrogate pair
    }
    return units;
}

}  // namespace roundtrip
