/*
 * Builds fixture font sets on demand. Each set is a JSON list of faces, given with an embedded
 * fontTools script to /usr/bin/python3, which writes one TrueType file per face into a scratch
 * folder; a fontconfig file naming the final folder is then written beside them. The folder name
 * hashes the script and the JSON, so a finished set is reused by later runs and other processes,
 * and a changed script or description gets a new folder. Get, Hostile, Speaking and Private each
 * build their set on first call and keep its config path, which Catalog loads with fontconfig.
 */
#include "FontFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/fonts/FontCatalog.h"
#include "support/FontsConf.h"

namespace {

// Each face: file, style, weight, family names by language, the characters it has.
// Every glyph is a plain box outline, so a drawn glyph is never mistaken for a missing one.
const char* const kWriter = R"PY(
import json, os, sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
out = sys.argv[1]
for face in json.loads(sys.argv[2]):
    chars = face["chars"]
    names = [".notdef"] + ["u%04X" % ord(c) for c in chars]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({ord(c): "u%04X" % ord(c) for c in chars})
    glyphs = {}
    shape = face.get("shape", 0)  # families with another shape draw other pixels
    right, top = 550 - 60 * shape, 700 - 50 * shape
    for name in names:
        pen = TTGlyphPen(None)
        if name != "u0020":
            pen.moveTo((50, 0)); pen.lineTo((50, top)); pen.lineTo((right, top)); pen.lineTo((right, 0)); pen.closePath()
        glyphs[name] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (600, 50) for name in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    family = face["family"]
    names = {"familyName": family, "styleName": face["style"],
             "psName": "Quill-%s-%s" % (face["file"].split(".")[0], face["style"])}
    names.update(face.get("names", {}))  # version, copyright, licenseDescription
    fb.setupNameTable(names, mac=False)
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                usWeightClass=face["weight"], fsSelection=0x20 if face["weight"] >= 700 else 0x40)
    fb.setupPost()
    if "utf16" in face:  # a family name as raw UTF-16BE bytes, valid or not
        for record in fb.font["name"].names:
            if record.nameID == 1:
                record.string = bytes.fromhex(face["utf16"])
    fb.save(os.path.join(out, face["file"]))
)PY";

// A space, the ten digits, then each capital followed by its lower case: 63 characters in all.
QString latin() {
  QString chars = QStringLiteral(" ");
  for (char c = '0'; c <= '9'; ++c) chars += QLatin1Char(c);
  // The comma operator appends the capital and then the matching lower-case letter, e.g. 'A' then
  // 'a'.
  for (char c = 'A'; c <= 'Z'; ++c) chars += QLatin1Char(c), chars += QLatin1Char(c - 'A' + 'a');
  return chars;
}

// Every code unit from U+0E01 to U+0E4E inclusive, 78 characters.
QString thaiLetters() {
  QString chars;
  for (char16_t c = 0x0E01; c <= 0x0E4E; ++c) chars += QChar(c);
  return chars;
}

QString quoted(const QString& text) {
  QString out = QStringLiteral("\"");
  for (QChar c : text)
    if (c.unicode() < 0x20)  // JSON takes no raw control character
      out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    else
      out += c == QLatin1Char('"') || c == QLatin1Char('\\') ? QString(QLatin1Char('\\')) + c : QString(c);
  return out + QLatin1Char('"');
}

// For a family or value already in UTF-8, such as the FontFixture constants.
QString plain(const char* name) { return quoted(QString::fromUtf8(name)); }

// `family`: a JSON string, or an object of names by language; `extra`: more JSON members.
QString faceJson(const char* file, const char* style, int weight, const QString& family, const QString& chars,
                 const QString& extra = {}) {
  // family and extra are inserted as they are, not quoted, because they are already JSON. extra
  // must therefore be empty or begin with a comma.
  return QStringLiteral("{\"file\": %1, \"style\": %2, \"weight\": %3, \"family\": %4, \"chars\": %5%6}")
      .arg(quoted(QString::fromUtf8(file)), quoted(QString::fromUtf8(style)), QString::number(weight), family,
           quoted(chars), extra);
}

QString jsonList(const QStringList& faces) {
  return QLatin1Char('[') + faces.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString allFaces() {
  // Mu's family is a JSON object of names by language rather than a string, so its one face
  // carries both the English and the Chinese name.
  const QString mu = QStringLiteral("{\"en\": \"%1\", \"zh-CN\": \"%2\"}")
                         .arg(QString::fromUtf8(FontFixture::kMu), QString::fromUtf8(FontFixture::kMuChinese));
  return jsonList({
      faceJson("zeta-regular.ttf", "Regular", 400, plain(FontFixture::kZeta), latin(),
               QStringLiteral(", \"names\": {\"version\": %1, \"copyright\": %2, \"licenseDescription\": %3}")
                   .arg(plain(FontFixture::kZetaVersion), plain(FontFixture::kZetaCopyright),
                        plain(FontFixture::kZetaLicence))),
      faceJson("zeta-bold.ttf", "Bold", 700, plain(FontFixture::kZeta), latin()),
      faceJson("alpha.ttf", "Regular", 400, plain(FontFixture::kAlpha), latin()),
      faceJson("mu.ttf", "Regular", 400, mu, latin()),
      faceJson("thai.ttf", "Regular", 400, plain(FontFixture::kThai), latin() + thaiLetters()),
      faceJson("thai-named.ttf", "Regular", 400, plain(FontFixture::kThaiNamed), latin()),
      faceJson("astral.ttf", "Regular", 400, plain(FontFixture::kAstral),
               latin() + QString::fromUtf8(FontFixture::kAstralText)),
  });
}

// UTF-16BE of `text` as hex, with `unit` put in place of each '?'.
QString utf16Hex(const char* text, char16_t unit) {
  // Each UTF-16 unit becomes four lower-case hex digits. For example, "A?B" with 0xDC00 gives
  // 0041dc000042.
  QString hex;
  for (QChar c : QString::fromUtf8(text))
    hex += QStringLiteral("%1").arg(c == QLatin1Char('?') ? unit : c.unicode(), 4, 16, QLatin1Char('0'));
  return hex;
}

// Files are numbered hostile-0.ttf, hostile-1.ttf and so on, in kHostile order. The script shrinks
// each box by 60 units in width and 50 in height per shape step, so shape 2 draws a box whose
// right edge is at 430 and top at 600.
QString hostileFaces() {
  QStringList faces;
  int n = 0;
  for (const FontFixture::HostileFamily& f : FontFixture::kHostile) {
    const QString file = QStringLiteral("hostile-%1.ttf").arg(n++);
    const QString shape = QStringLiteral(", \"shape\": %1").arg(f.shape);
    // A family name that is not valid UTF-16 cannot be written as text: its name record
    // is written as bytes, a lone low surrogate for the '?', which fontconfig keeps.
    const bool lone = std::string_view(f.name) == FontFixture::kLoneSurrogate;
    // For the lone-surrogate family, the JSON family is a placeholder. The script then replaces
    // the bytes of the family name record with the hex from utf16Hex.
    faces << faceJson(file.toUtf8().constData(), "Regular", 400, lone ? plain("placeholder") : plain(f.name), latin(),
                      shape + (lone ? QStringLiteral(", \"utf16\": \"%1\"").arg(utf16Hex("A?B", 0xDC00)) : QString()));
  }
  return jsonList(faces);
}

QString speakingFaces() {
  return jsonList(
      {faceJson("speaks.ttf", "Regular", 400, plain(FontFixture::kSpeaks), latin(),
                QStringLiteral(", \"names\": {\"version\": %1, \"copyright\": %2, \"licenseDescription\": %3}")
                    .arg(plain(FontFixture::kSpeaksVersion), plain(FontFixture::kSpeaksCopyright),
                         plain(FontFixture::kSpeaksLicence)))});
}

QString privateFaces() {
  QString chars;
  // kPrivateCount consecutive characters from kPrivateFirst. Each is beyond U+FFFF, so fromUcs4
  // adds a surrogate pair, giving 128 code units for 64 characters.
  for (int i = 0; i < FontFixture::kPrivateCount; ++i) {
    const char32_t c = FontFixture::kPrivateFirst + static_cast<char32_t>(i);
    chars += QString::fromUcs4(&c, 1);
  }
  return jsonList({faceJson("private.ttf", "Regular", 400, plain(FontFixture::kPrivate), chars)});
}

// Written to a scratch folder first and renamed, so that test processes running side by
// side never see half a fixture.
std::string make(const QString& faces) {
  // The final folder lives in the temp folder, named by the hash in hex. The config is expected
  // inside it.
  const QString final = QDir::temp().filePath(
      QStringLiteral("quillory-font-fixture-%1").arg(qHash(QString::fromUtf8(kWriter) + faces), 0, 16));
  const QString config = final + QStringLiteral("/fonts.conf");
  // An existing config means the set is complete, because the folder only takes its final name by
  // rename after everything in it is written.
  if (QFile::exists(config)) return config.toStdString();

  // The scratch folder also sits in the temp folder, so the later rename stays within one file
  // system.
  QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("quillory-font-fixture-XXXXXX")));
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QString::fromUtf8(kWriter), scratch.path(), faces});
  // On a timeout, crash or error exit the test fails and an empty path is returned. The scratch
  // folder, still set to auto-remove, is deleted.
  if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
    ADD_FAILURE() << "cannot write the font fixture with /usr/bin/python3 and fontTools (Debian: python3-fonttools): "
                  << python.readAllStandardError().toStdString();
    return {};
  }
  // Names the folder it is renamed to.
  if (WriteFontsConf(scratch.filePath(QStringLiteral("fonts.conf")), {final}, final + QStringLiteral("/cache"))
          .isEmpty()) {
    ADD_FAILURE() << "cannot write the font fixture's configuration in " << scratch.path().toStdString();
    return {};
  }
  // Auto-remove is turned off before the rename, so the destructor does not delete the folder once
  // it has its final name.
  scratch.setAutoRemove(false);
  // When the rename fails, the scratch copy is deleted. The returned path then refers to the set
  // the other process finished.
  if (!QDir().rename(scratch.path(), final)) QDir(scratch.path()).removeRecursively();  // another process won
  return config.toStdString();
}

}  // namespace

// The static is initialised once per process. A failed make leaves config_ empty for every later
// call.
const FontFixture& FontFixture::Get() {
  static FontFixture fixture = [] {
    FontFixture f;
    f.config_ = make(allFaces());
    return f;
  }();
  return fixture;
}

const FontFixture& FontFixture::Hostile() {
  static FontFixture fixture = [] {
    FontFixture f;
    f.config_ = make(hostileFaces());
    return f;
  }();
  return fixture;
}

const FontFixture& FontFixture::Speaking() {
  static FontFixture fixture = [] {
    FontFixture f;
    f.config_ = make(speakingFaces());
    return f;
  }();
  return fixture;
}

const FontFixture& FontFixture::Private() {
  static FontFixture fixture = [] {
    FontFixture f;
    f.config_ = make(privateFaces());
    return f;
  }();
  return fixture;
}

// Loads a new catalog on each call. A null result fails the calling test but is still returned, so
// callers assert on it.
std::shared_ptr<fonts::FontCatalog> FontFixture::Catalog() const {
  std::shared_ptr<fonts::FontCatalog> catalog = fonts::FontCatalog::LoadFile(config_);
  EXPECT_TRUE(catalog) << "fontconfig cannot load " << config_;
  return catalog;
}
