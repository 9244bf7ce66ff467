#pragma once
// Fontconfig's own answers on the full configuration for the few questions Qt asks of the
// small one (QtFontSet): the face a family name resolves to and, for a character the
// family lacks, the face its fallback order gives first. Given those faces, the small set
// with the full configuration's rules answers Qt exactly as the full configuration would:
// fontconfig scores each face on its own, so the faces of a smaller set keep their order.

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/fonts/FontTypes.h"
#include "platform/fonts/Fontconfig.h"

namespace fonts {

class FontCatalog;

class DesktopMatch {
 public:
  explicit DesktopMatch(const FontCatalog& catalog);  // the full configuration's, not owned
  ~DesktopMatch();
  DesktopMatch(const DesktopMatch&) = delete;
  DesktopMatch& operator=(const DesktopMatch&) = delete;

  // The name Qt resolves `family` to when no face it lists carries it: the first that
  // fontconfig's substitutions give.
  String MatchedFamily(const String& family);

  // For each character that the faces of `family` lack, the first face that has it in
  // the order fontconfig sorts the faces for `family` and the character's script, as Qt
  // asks for its fallbacks; nullptr where no face has it. Families whose requests differ
  // only in their own name share one order.
  std::vector<FcPattern*> Fallbacks(const String& family, const std::vector<char32_t>& characters);

  // Whether the configuration's rules say anything of `family` beyond what they give a
  // name they do not know (an alias of the name, a rule keyed on it).
  bool RulesName(const String& family);

 private:
  struct PatternDestroy {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
  };
  // One request, its fallback order while it is among the latest, and what it has
  // answered so far.
  struct Order {
    String key;
    std::unique_ptr<FcPattern, PatternDestroy> pattern;
    FontSetPtr sorted;
    std::unordered_map<char32_t, FcPattern*> found;
    // The faces of the families the request names, sorted for it, and for each whether
    // it comes before every face the request does not name (see namedFirst).
    bool namedSorted = false;
    FontSetPtr named;
    std::vector<char> beforeUnnamed;
  };
  Order& orderFor(const String& family, const char* language);
  // The order's faces, sorted again where they were let go.
  FcFontSet* sorted(Order& order);
  // Answers from the faces the request names alone, where fontconfig's scores put the
  // first of them that has a character before every other face.
  // Answers the characters of `group` (places in `characters` and `faces`) still in `wanted`.
  void answerByName(Order& order, const std::vector<char32_t>& characters, const std::vector<std::size_t>& group,
                    std::vector<FcPattern*>& faces, FcCharSet* wanted);
  void sortNamed(Order& order);
  // The faces that have any of `characters`, in the configuration's order, for the
  // caller to destroy; nullptr where too many faces have one of them.
  FcFontSet* carriersOf(const std::vector<char32_t>& characters);

  // The faces that have one character, with their places in the configuration.
  struct Carriers {
    bool many = false;
    std::vector<std::pair<std::uint32_t, FcPattern*>> faces;
  };

  const FontCatalog& catalog_;
  FcConfig* full_;
  String defaultLanguage_;
  std::deque<std::unique_ptr<Order>> orders_;  // the latest first
  std::unordered_map<char32_t, Carriers> carriers_;
};

// A name that no rule and no face knows: its requests are those of every family that the
// rules say nothing of, its fallbacks theirs for what their own faces lack.
inline constexpr char kNameNoRuleKnows[] = "quillory-name-no-rule-knows";

// Whether `config`'s rules say anything of `family` beyond what they give a name they do
// not know, for a request in the session's language. Reads no font: the rules alone
// answer, on any configuration that holds them.
bool RulesName(FcConfig* config, const String& family);

// Loads the rules of the configuration fontconfig reads for this process (FONTCONFIG_FILE,
// the user's files) into `config`, whose fonts must be built already: its folders are
// recorded and never read. Rules that fail to parse are skipped as fontconfig skips them.
void LoadDesktopRules(FcConfig* config);

}  // namespace fonts
