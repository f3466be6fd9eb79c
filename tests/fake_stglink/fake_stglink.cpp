// A scripted stand-in for the transport library, for the cases that no real driver
// produces (a read that completes with no bytes, a failed initialise or close) and for
// counting what the panel calls. See README.md for the script and log formats.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "stglink.h"

namespace {

constexpr const char* kScriptVariable = "FAKE_STGLINK_SCRIPT";
constexpr const char* kLogVariable = "FAKE_STGLINK_LOG";
constexpr STGLINK_LONG kVersion = 0x00010000;
// Same size the real library's status read asks for; a scripted StatusRead delivers at most this
// many bytes.
constexpr STGLINK_DWORD kStatusReadSize = 8;

// One scripted answer to one call. Only the two read functions hand out `bytes`, and a `waitMs` of
// zero or less means no delay.
struct Step {
  STGLINK_LONG result = 0;
  std::string bytes;
  long waitMs = 0;
};

struct Script {
  std::string file;  // the script these queues came from; empty: none
  // Keyed by function name without the USBDrv_ prefix. Each function has its own queue, so script
  // order counts only among lines for the same function.
  std::map<std::string, std::deque<Step>> queues;
};

// Every exported function holds this mutex for its whole call, a scripted wait included, so a call
// from another thread blocks until the wait is over.
std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

Script& Current() {
  static Script script;
  return script;
}

[[noreturn]] void Refuse(const std::string& file, int line, const std::string& why) {
  std::fprintf(stderr, "fake stglink: %s:%d: %s\n", file.c_str(), line, why.c_str());
  std::abort();
}

// A quoted text with the escapes \r \n \t \\ \" and \xHH.
std::string Unquote(const std::string& text, const std::string& file, int line) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    Refuse(file, line, "bytes must be quoted: " + text);
  }
  std::string bytes;
  // Stops before the closing quote, which the check above has established.
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    // After the step onto the escape letter, the closing quote must still follow; a lone backslash
    // between the quotes is refused here.
    if (++i + 1 >= text.size()) Refuse(file, line, "escape at the end of " + text);
    switch (text[i]) {
      case 'r':
        bytes += '\r';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 't':
        bytes += '\t';
        break;
      case '\\':
        bytes += '\\';
        break;
      case '"':
        bytes += '"';
        break;
      case 'x': {
        // Two digits and the closing quote must all lie behind the x.
        if (i + 3 >= text.size()) Refuse(file, line, "\\x needs two hex digits in " + text);
        const std::string hex = text.substr(i + 1, 2);
        char* end = nullptr;
        const long value = std::strtol(hex.c_str(), &end, 16);
        // Both characters must have been consumed: "4G" stops after one and is refused.
        if (end != hex.c_str() + 2) Refuse(file, line, "\\x needs two hex digits in " + text);
        bytes += static_cast<char>(value);
        // Leaves `i` on the second digit; the loop's own increment moves past it.
        i += 2;
        break;
      }
      default:
        Refuse(file, line, std::string("unknown escape \\") + text[i]);
    }
  }
  return bytes;
}

bool IsFunction(const std::string& name) {
  return name == "Init" || name == "Open" || name == "Close" || name == "Read" || name == "Write" ||
         name == "Version" || name == "StatusRead";
}

// Base 0 takes decimal, 0x hexadecimal and leading-zero octal, so "010" is 8. The empty word needs
// its own test because strtol yields 0 for it without a stray character; this is how a script line
// with no result is refused.
long Number(const std::string& word, const std::string& file, int line) {
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 0);
  if (word.empty() || *end != '\0') Refuse(file, line, "not a number: " + word);
  return value;
}

Script Load(const std::string& file) {
  Script script;
  script.file = file;
  std::ifstream in(file);
  if (!in) Refuse(file, 0, "cannot read the script");
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    // Counted before blank lines and # comments are skipped, so reported numbers match the file.
    ++line;
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos || text[at] == '#') continue;
    std::istringstream words(text);
    std::string name;
    std::string result;
    words >> name >> result;
    if (!IsFunction(name)) Refuse(file, line, "unknown function: " + name);
    Step step;
    step.result = static_cast<STGLINK_LONG>(Number(result, file, line));
    // The rest: an optional quoted text (which may hold blanks), then "wait <ms>".
    std::string rest;
    std::getline(words, rest);
    at = rest.find_first_not_of(" \t");
    rest = at == std::string::npos ? "" : rest.substr(at);
    if (!rest.empty() && rest.front() == '"') {
      // Finds the closing quote, stepping over a backslash together with the character after it,
      // so an escaped quote does not end the text. In "a\"b" the index goes 1, 2, 4, 5 and stops
      // at the last quote.
      std::size_t close = 1;
      while (close < rest.size() && rest[close] != '"')
        close += rest[close] == '\\' ? std::size_t{2} : std::size_t{1};
      if (close >= rest.size()) Refuse(file, line, "unterminated text");
      step.bytes = Unquote(rest.substr(0, close + 1), file, line);
      rest = rest.substr(close + 1);
    }
    std::istringstream tail(rest);
    std::string word;
    // A repeated wait is accepted, and the last one counts.
    while (tail >> word) {
      std::string ms;
      if (word != "wait" || !(tail >> ms)) Refuse(file, line, "expected \"wait <ms>\": " + rest);
      step.waitMs = Number(ms, file, line);
    }
    script.queues[name].push_back(step);
  }
  return script;
}

// The next step for `name`, or nothing when its queue is empty. The script is read again
// whenever the variable names another file than the one read last.
bool NextStep(const std::string& name, Step& step) {
  // The caller must hold Lock(), since this changes the shared queues. Used steps stay used while
  // the variable keeps its value; going to another file and back starts the first script afresh.
  // Unsetting the variable drops the steps that are left.
  const char* file = std::getenv(kScriptVariable);
  const std::string wanted = file != nullptr ? file : "";
  Script& script = Current();
  if (wanted != script.file) script = wanted.empty() ? Script{} : Load(wanted);
  auto found = script.queues.find(name);
  if (found == script.queues.end() || found->second.empty()) return false;
  step = found->second.front();
  found->second.pop_front();
  return true;
}

std::string Escape(const char* bytes, STGLINK_DWORD count) {
  std::string text = "\"";
  for (STGLINK_DWORD i = 0; i < count; ++i) {
    // Unsigned, so that bytes from 0x80 up compare as large values and print as exactly two hex
    // digits.
    const auto c = static_cast<unsigned char>(bytes[i]);
    switch (c) {
      case '\r':
        text += "\\r";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\\':
        text += "\\\\";
        break;
      case '"':
        text += "\\\"";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          // Backslash, x, two digits and the terminator.
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          text += hex;
        } else {
          text += static_cast<char>(c);
        }
    }
  }
  return text + "\"";
}

// One line per call, appended and closed at once, so that the log is whole even when
// the program ends without running its exit handlers.
void Log(const std::string& entry) {
  const char* file = std::getenv(kLogVariable);
  if (file == nullptr || *file == '\0') return;
  std::ofstream out(file, std::ios::app);
  out << entry << '\n';
}

void Wait(const Step& step) {
  if (step.waitMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(step.waitMs));
}

// Init, Open and Close: the result alone.
STGLINK_LONG Simple(const std::string& name) {
  const std::lock_guard<std::mutex> lock(Lock());
  // Logged before the step is fetched, so the call is on record even when loading the script
  // aborts or the wait is cut short.
  Log(name);
  Step step;
  // An unscripted call succeeds.
  if (!NextStep(name, step)) return 1;
  Wait(step);
  return step.result;
}

// Unlike the other functions, a read with no step left fails, with a count of 0. Result and bytes
// are independent: a step with result 0 still fills the buffer and sets the count.
STGLINK_LONG ReadLike(const std::string& name, void* buffer, STGLINK_DWORD count,
                      STGLINK_DWORD* countRead) {
  const std::lock_guard<std::mutex> lock(Lock());
  Log(name == "Read" ? name + " " + std::to_string(count) : name);
  *countRead = 0;
  Step step;
  if (!NextStep(name, step)) return 0;
  Wait(step);
  // The step has already left its queue, so bytes beyond `count` are dropped, not kept for the
  // next read: of 10 scripted bytes StatusRead delivers 8.
  const std::size_t delivered = std::min<std::size_t>(step.bytes.size(), count);
  std::memcpy(buffer, step.bytes.data(), delivered);
  *countRead = static_cast<STGLINK_DWORD>(delivered);
  return step.result;
}

}  // namespace

extern "C" {

STGLINK_LONG STGLINK_CALL USBDrv_Close(void) { return Simple("Close"); }
STGLINK_LONG STGLINK_CALL USBDrv_Init(void) { return Simple("Init"); }
STGLINK_LONG STGLINK_CALL USBDrv_Open(void) { return Simple("Open"); }

STGLINK_LONG STGLINK_CALL USBDrv_Read(void* buffer, STGLINK_DWORD count, STGLINK_DWORD* countRead) {
  return ReadLike("Read", buffer, count, countRead);
}

STGLINK_LONG STGLINK_CALL USBDrv_StatusRead(void* buffer, STGLINK_DWORD* countRead) {
  return ReadLike("StatusRead", buffer, kStatusReadSize, countRead);
}

#ifndef FAKE_STGLINK_WITHOUT_VERSION
STGLINK_LONG STGLINK_CALL USBDrv_Version(STGLINK_LONG* version) {
  const std::lock_guard<std::mutex> lock(Lock());
  Log("Version");
  Step step;
  // With no step left, `step` keeps its defaults, so the wait below is none and the result is 1.
  // The version number is stored whatever the result.
  const bool scripted = NextStep("Version", step);
  Wait(step);
  *version = kVersion;
  return scripted ? step.result : 1;
}
#endif

STGLINK_LONG STGLINK_CALL USBDrv_Write(const void* buffer, STGLINK_DWORD count,
                                       STGLINK_DWORD* countWritten) {
  const std::lock_guard<std::mutex> lock(Lock());
  // Seven bytes "Stop 0" and a carriage return are logged as Write 7 "Stop 0\r".
  Log("Write " + std::to_string(count) + " " + Escape(static_cast<const char*>(buffer), count));
  Step step;
  const bool scripted = NextStep("Write", step);
  Wait(step);
  // The count follows the result: all bytes on any nonzero result, none on 0. A partial write
  // cannot be scripted.
  const STGLINK_LONG result = scripted ? step.result : 1;
  *countWritten = result != 0 ? count : 0;
  return result;
}

}  // extern "C"
