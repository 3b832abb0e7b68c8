// The shipped settings file and high-score table.
#include <string>

#include "Media.h"

namespace media {

namespace {

// A whole number as the game's settings file prints it: a blank or minus sign, the
// digits and one trailing blank.
std::string PrintForm(long value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " \r\n";
}

}  // namespace

void WriteDataFiles(const fs::path& dir) {
  fs::create_directories(dir);
  WriteFileAtomic(dir / "game.dat", PrintForm(1) + PrintForm(80) + PrintForm(80));
  struct Entry {
    const char* name;
    int score;
  };
  const Entry entries[] = {{"MOS", 12000}, {"FRN", 9500}, {"OAK", 7800}, {"IVY", 6200}, {"ELM", 5000},
                           {"ASH", 3800},  {"BUD", 2600}, {"SAP", 1500}, {"PIP", 800},  {"LIC", 300}};
  std::string scores;
  for (const Entry& e : entries) scores += "\"" + std::string(e.name) + "\"," + std::to_string(e.score) + "\r\n";
  WriteFileAtomic(dir / "scores.dat", scores);
}

}  // namespace media
