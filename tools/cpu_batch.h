#pragma once
// The batch mode of the hand tool: one JSON request per input line, exactly
// one JSON answer line per input line, with one computer opponent kept across
// lines so its play style and triangles persist as in a real game.
//
// A request:
//   {"level": 0-4, "hand": [names in display order: 10 cards to "take", 11 to
//    "throw", 10 or 11 to "close"],
//    "pile": [names, bottom first, top last], "taken": [names the human took
//    from the pile and still holds], "opponentPoints": n, "ownPoints": n,
//    "ask": "take" | "throw" | "close"}
// "pile", "taken" and the points may be left out (empty, 0). The answers:
//   take   {"take": true|false}             (the top of the pile on offer)
//   throw  {"throw": name|null, "stage": "first"|"fallback", "behavior": letter}
//   close  {"close": true|false}
// {"reset": true} replaces the opponent with a fresh one and answers itself.
// A bad line (a level outside 0 to 4, a hand of the wrong size, ...) answers
// {"error": "..."} and the next line is read as usual. Every answer is one line
// of valid JSON, whatever bytes the request held.
// A line longer than kMaxRequestBytes (a real request is a few hundred bytes)
// answers {"error": "..."} too, without ever being held whole.
// With `debug` the computer's two discard lines go to `err`, never into the
// JSON stream; without it `err` carries real problems only.
#include <cstddef>
#include <iosfwd>

inline constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// Reads `in` to its end and returns 0 (bad lines are answered, not fatal). A
// read or write error ends the batch with one line on `err` and returns 1.
int RunCpuBatch(std::istream& in, std::ostream& out, std::ostream& err, bool debug = false);
