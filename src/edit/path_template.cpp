#include "edit/path_template.h"

#include <array>
#include <optional>
#include <string>

namespace {

using Characters = std::u32string;

// Stands for every position beyond the end of a text; equals no character.
constexpr char32_t kEndMark = 0xFFFFFFFF;

Characters toCharacters(const QString& text) {
  Characters characters;
  characters.reserve(size_t(text.size()));
  for (qsizetype at = 0; at < text.size(); ++at) {
    const QChar unit = text.at(at);
    if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
      characters += QChar::surrogateToUcs4(unit, text.at(at + 1));
      ++at;
    } else {
      characters += char32_t(unit.unicode());  // a lone surrogate is kept as it came
    }
  }
  return characters;
}

QString fromCharacters(const Characters& characters, size_t limit) {
  QString text;
  for (size_t at = 0; at < characters.size() && at < limit; ++at) {
    const char32_t c = characters[at];
    if (QChar::requiresSurrogates(c)) {
      text += QChar(QChar::highSurrogate(c));
      text += QChar(QChar::lowSurrogate(c));
    } else {
      text += QChar(char16_t(c));
    }
  }
  return text;
}

// A text read by 1-based positions, with end marks outside it.
class Marked {
 public:
  explicit Marked(const QString& text) : m_characters(toCharacters(text)) {}
  qsizetype length() const { return qsizetype(m_characters.size()); }
  char32_t at(qsizetype position) const {
    return position >= 1 && position <= length() ? m_characters[size_t(position - 1)] : kEndMark;
  }

 private:
  Characters m_characters;
};

class Matcher {
 public:
  Matcher(const QString& pathTemplate, const QString& path) : m_template(pathTemplate), m_path(path) {}

  void run() {
    qsizetype i = 1;
    qsizetype j = 1;
    while (i <= m_template.length()) {
      const char32_t c = m_template.at(i);
      if (c == U'?') {
        ++j;
      } else if (c == U'%') {
        const char32_t digit = m_template.at(i + 1);
        if (digit >= U'1' && digit <= U'4') {
          capture(int(digit - U'0'), i, j);
          i += 2;  // with the step below, "%N" and its delimiter are passed ...
          ++j;     // ... together with the path character the delimiter matched
        }
      } else if (c == U'*') {
        const char32_t next = m_template.at(i + 1);
        do {
          ++j;
        } while (m_path.at(j) != next && j < m_path.length());
      } else {
        ++j;
      }
      ++i;
    }
  }

  const std::optional<Characters>& field(int number) const { return m_fields[size_t(number)]; }

 private:
  void capture(int number, qsizetype i, qsizetype& j) {
    std::optional<Characters>& field = m_fields[size_t(number)];
    if (!field) field.emplace();  // a second capture of the same field goes on from the first
    Characters& text = *field;
    const char32_t delimiter = m_template.at(i + 2);
    do {
      if (j <= m_path.length()) text += m_path.at(j);
      ++j;
    } while (j < m_path.length() && !(m_path.at(j) == delimiter && lookAhead(i + 3, j)));
  }

  // Whether the template from `from` on fits the path after the delimiter found at k:
  // literal characters are compared up to the path's second-last character, and the
  // first sign ("%", "*", "?") ends the comparison with success.
  bool lookAhead(qsizetype from, qsizetype k) const {
    const qsizetype pairs = m_path.length() - k - 1;
    for (qsizetype t = 0; t < pairs; ++t) {
      const char32_t c = m_template.at(from + t);
      if (c == U'%' || c == U'*' || c == U'?') return true;
      if (c != m_path.at(k + 1 + t)) return false;
    }
    return true;
  }

  Marked m_template;
  Marked m_path;
  std::array<std::optional<Characters>, 5> m_fields;  // 1 to 4; a field once captured holds a text
};

// The track text as an integer modulo 256: an optional sign and decimal digits, of any
// length. Anything else is not a number.
std::optional<quint8> trackNumber(const Characters& text) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == U'-';
  if (!text.empty() && (text[0] == U'-' || text[0] == U'+')) ++at;
  if (at == text.size()) return std::nullopt;
  unsigned remainder = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < U'0' || text[at] > U'9') return std::nullopt;
    remainder = (remainder * 10 + unsigned(text[at] - U'0')) % 256;
  }
  return quint8(negative ? (256 - remainder) % 256 : remainder);
}

}  // namespace

void MatchPathTemplate(const QString& pathTemplate, const QString& path, TemplateResult& record) {
  Matcher matcher(pathTemplate, path);
  matcher.run();

  QString* const texts[] = {nullptr, &record.artist, &record.title, &record.album};
  for (int number = 1; number <= 3; ++number) {
    if (const auto& captured = matcher.field(number)) {
      *texts[number] = fromCharacters(*captured, size_t(kTemplateFieldLength));
    }
  }

  if (pathTemplate.contains(QLatin1String("%4"))) {
    if (const auto& captured = matcher.field(4)) {
      if (const auto track = trackNumber(*captured)) record.track = *track;
    }
  } else {
    record.track = 0;
  }
}
