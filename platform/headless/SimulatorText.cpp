/*
 * Formats simulator records as text: one JSON object per line, a readable line per happening with
 * a multi-line final state, or a single summary line. The readable forms look fields up by name
 * with a fallback, while the state formatters index into nested parts and so need a complete state
 * record. JSON output takes a second route when a string is not valid UTF-8, copying the record
 * with the bad bytes escaped.
 */
#include "platform/headless/SimulatorText.h"

#include <cstdio>

namespace platform {

namespace {

using Record = Simulator::Record;

std::string Time(const Record& r) {
  char text[32];
  // Right-aligned to eight characters so the columns line up: 2.917 prints with three spaces
  // before it.
  std::snprintf(text, sizeof text, "%8.3f", r.value("t", 0.0));
  return text;
}

std::string Padded(std::string word, std::size_t width) {
  // Pads only; a word longer than the width is kept whole and pushes the rest of the line to the
  // right.
  if (word.size() < width) word.resize(width, ' ');
  return word;
}

// The record's fields after "type" and "t", as key=value words; strings unquoted when plain.
std::string Fields(const Record& r, std::initializer_list<const char*> skip) {
  std::string text;
  for (auto& [key, value] : r.items()) {
    if (key == "type" || key == "t") continue;
    bool skipped = false;
    for (const char* s : skip) skipped = skipped || key == s;
    if (skipped) continue;
    // Strings go in raw and other values as JSON, so a finished level reads like
    // "report=levelFinished completed=true", and arrays keep their brackets and quotes.
    text += (text.empty() ? "" : " ") + key + "=" +
            (value.is_string() ? value.get<std::string>() : value.dump());
  }
  return text;
}

// Gives chosen record types their own wording; the rest, such as analytics and store, fall through
// to the plain key=value list. Where Fields is called twice, the first call only decides whether a
// separating space is needed.
std::string Body(const Record& r) {
  const std::string type = r.value("type", "");
  if (type == "action")
    return r.value("action", "") + (Fields(r, {"action", "line"}).empty() ? "" : " ") +
           Fields(r, {"action", "line"}) + "  (line " + std::to_string(r.value("line", 0)) + ")";
  if (type == "event")
    return r.value("name", "") + (r.contains("value") ? " " + r["value"].dump() : "");
  if (type == "log") return "[" + r.value("level", "") + "] " + r.value("text", "");
  // Extra fields are printed only for a shown panel, so a hidden one is just its name and the
  // word.
  if (type == "panel") {
    return r.value("name", "") + (r.value("shown", false) ? " shown" : " hidden") +
           (r.value("shown", false)
                ? (Fields(r, {"name", "shown"}).empty() ? "" : " ") + Fields(r, {"name", "shown"})
                : "");
  }
  if (type == "haptic") return r.value("impulse", "");
  if (type == "sound")
    return r.value("kind", "") + " " + r.value("clip", "") +
           (r.value("mute", false) ? " (muted)" : "");
  return Fields(r, {});
}

std::string StackWord(const Record& s) {
  std::string word = std::to_string(s.value("index", 0)) + ":" + s.value("color", "");
  // Returns early because a played stack is recorded with zero plates, and a count would say
  // nothing.
  if (s.value("played", false)) return word + "(played)";
  word += "x" + std::to_string(s.value("plates", 0));
  if (s.value("gray", false)) word += ",gray";
  if (s.value("mystery", false)) word += ",mystery";
  // Presence is tested before indexing, since reading an absent key of a const record is not
  // allowed. Index 2, color C, three plates, gray and twin 4 give "2:Cx3,gray,twin4".
  if (s.contains("twin") && !s["twin"].is_null()) word += ",twin" + s["twin"].dump();
  return word;
}

std::string StateText(const Record& r) {
  std::string text = Time(r) + "  state\n";
  const Record& level = r["level"];
  text += "  level " + level.value("name", "") + " (file " +
          std::to_string(level.value("file", 0)) + ", shown " +
          std::to_string(level.value("shown", 0)) + (level.value("hard", false) ? ", hard" : "") +
          "): " + r.value("result", "") + "\n";
  text += "  targets:";
  if (r["targets"].empty()) text += " none";
  for (const auto& t : r["targets"]) {
    text += " " + t.value("color", "") + " " + std::to_string(t.value("filled", 0)) + "/" +
            std::to_string(t.value("places", 0)) + ";";
  }
  text += "\n  docks:";
  for (const auto& d : r["docks"]) {
    int used = 0;
    // Null stands for an empty place, so five places with three nulls print as 2/5. A locked dock
    // shows only that word.
    for (const auto& p : d["places"]) used += p.is_null() ? 0 : 1;
    text += " [" +
            (d.value("locked", false) ? std::string("locked")
                                      : d.value("color", "") + " " + std::to_string(used) + "/" +
                                            std::to_string(d["places"].size())) +
            "]";
  }
  text += "\n  stacks:";
  if (r["stacks"].empty()) text += " none";
  for (const auto& s : r["stacks"]) text += " " + StackWord(s);
  std::string progress = r.value("progress", "");
  text += "\n  progress: " + (progress.empty() ? std::string("(nothing stored)") : progress);
  return text;
}

// The length of the UTF-8 character starting at text[i], or 0 when no whole, shortest-form
// character (U+0000 to U+10FFFF, no surrogate) starts there.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
  // Plain char may be signed, and then bytes from 0x80 up would be negative and fail the range
  // tests below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and 0xF5
  // upward would pass U+10FFFF, so none of them may lead.
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  // The size is checked before any later byte is read, so a character cut off at the end of the
  // text gives 0.
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    // A continuation byte has the top bits 10, which the mask 0xC0 isolates as 0x80.
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  const unsigned char second = byte(i + 1);
  if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
  if (lead == 0xED && second > 0x9F) return 0;  // a surrogate
  if (lead == 0xF0 && second < 0x90) return 0;  // overlong
  if (lead == 0xF4 && second > 0x8F) return 0;  // past U+10FFFF
  return length;
}

// Copies whole characters and writes every other byte as four visible characters, so 0xFF becomes
// \xff. After a bad byte it moves on by one only: a stray 0xC3 before "b" is escaped and the "b"
// is kept.
std::string Utf8Escaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (std::size_t length = Utf8Length(text, i)) {
      out.append(text, i, length);
      i += length;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[i]));
    out += escaped;
    ++i;
  }
  return out;
}

// Walks arrays and objects recursively and escapes keys as well as values, because a bad key would
// make dump throw just the same. Numbers, booleans and null are returned unchanged.
Record Utf8Escaped(const Record& record) {
  if (record.is_string()) return Utf8Escaped(record.get<std::string>());
  if (record.is_array()) {
    Record out = Record::array();
    for (const auto& item : record) out.push_back(Utf8Escaped(item));
    return out;
  }
  if (record.is_object()) {
    Record out = Record::object();
    for (const auto& [key, value] : record.items()) out[Utf8Escaped(key)] = Utf8Escaped(value);
    return out;
  }
  return record;
}

}  // namespace

std::string JsonLine(const Record& record) {
  try {
    // Tried directly first, so the escaped copy is made only for a record that needs it.
    return record.dump();
  } catch (const engine::Json::type_error&) {
    // Only text that is not UTF-8 makes dump refuse; the escaped copy always dumps.
    return Utf8Escaped(record).dump();
  }
}

std::string HumanText(const Record& record) {
  if (record.value("type", "") == "state") return StateText(record);
  // Ten columns for the type keep the bodies aligned in consecutive lines.
  return Time(record) + "  " + Padded(record.value("type", ""), 10) + " " + Body(record);
}

std::string SummaryLine(const Record& state) {
  const Record& level = state["level"];
  char at[32];
  std::string result = state.value("result", "");
  // A null result time means the level was still being played. The line then says "after" with the
  // time of the state record, as in "playing after 3.0 s", where a finished level says "at" with
  // the time of its result.
  bool ended = state.contains("resultAt") && state["resultAt"].is_number();
  std::snprintf(at, sizeof at, "%.1f s",
                ended ? state["resultAt"].get<double>() : state.value("t", 0.0));
  return "level " + level.value("name", "") + " (file " + std::to_string(level.value("file", 0)) +
         "): " + result + (ended ? " at " : " after ") + at;
}

}  // namespace platform
