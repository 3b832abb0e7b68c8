// The level files: thirty levels that rise in difficulty (faster rise, more colours,
// white, black and invisible orbs later), and the tutorial's level, laid out for the
// tutorial's four shooting tasks.
#include <stdexcept>
#include <string>
#include <vector>

#include "Layout.h"
#include "Media.h"

namespace media {

namespace {

struct Level {
  int riseInterval;  // milliseconds per one-pixel rise
  bool clouds;
  std::vector<std::string> rows;  // top row first, one character per column
};

// Legend: R B G P Y colours, 1 black that falls, 2 black that never falls, W chest,
// Z fireball, X tornado, U white with a drawn content, I invisible, A random colour,
// "." empty. Every orb rests on another or on the bottom row, and no colour orb sits
// under a fixed black orb, where no shot could reach it.
const std::vector<Level>& Levels() {
  static const std::vector<Level> levels = {
    {400, false, {"...BB..GGGGG..BB...", "..RRRBBBBRBBBBRRR..", "GGGGRRRRRBRRRRRGGGG"}},
    {394, false, {"....GG.......GG....", "..BBRRR..B..RRRBB..", ".GGBBGGRRRRRGGBBGG.", "RRRGGBBBGGGBBBGGRRR"}},
    {388, false, {"...RR....W....RR...", "..GGBB..RRR..BBGG..", ".BBRRGGGBBBGGGRRBB.", "RRGGBBRRRGRRRBBGGRR"}},
    {381, true, {"..YY...........YY..", ".BBRR..YYYYY..RRBB.", "GGRRYYBBGGGBBYYRRGG", "YYBBGGRRBRBRRGGBBYY"}},
    {375, false, {".........U.........", "...GG..RRRRR..GG...", "..YYBBYYGGGYYBBYY..", ".RRGGRRBBWBBRRGGRR.", "BBYYBBGGYYYGGBBYYBB"}},
    {369, true, {"RR...............RR", "YYG....BB.BB....GYY", "BBG...YYR.RYY...GBB", "RRYY.GGRBWBRGG.YYRR", "GGBBRRYYBYBYYRRBBGG"}},
    {363, false, {".....GG.....GG.....", "..RRYYBB.U.BBYYRR..", ".BBGGRRYYYYYRRGGBB.", "YYRRBBGGRBRGGBBRRYY", "GGBBYYRRGGGRRYYBBGG"}},
    {357, true, {"...PP....P....PP...", "..GGRRPP.R.PPRRGG..", ".YYPPBBGGWGGBBPPYY.", "PPBBYYRRBBBRRYYBBPP", "RRGGPPYYGYGYYPPGGRR"}},
    {350, false, {"........W.W........", "...YY..PP.PP..YY...", "..RRPPBBRGRBBPPRR..", ".GGBBGGYYGYYGGBBGG.", "PPYYRRPPBUBPPRRYYPP", "BBRRGGYYRPRYYGGRRBB"}},
    {344, true, {"..P.............P..", ".YYR...BB.BB...RYY.", "GGRRB..GP.PG..BRRGG", "BBYYBBRRPWPRRBBYYBB", "RRGGPPYYGYGYYPPGGRR", "YYPPRRBBGRGBBRRPPYY"}},
    {338, false, {"....1.........1....", "...GWBB.....BBWG...", "..RRYYPPGUGPPYYRR..", ".BBPPGGYYYYYGGPPBB.", "PPYYRRBBRRRBBRRYYPP", "GGRRBBPPBGBPPBBRRGG"}},
    {332, true, {".1.......1.......1.", "RWP...YY.W.YY...PWR", "RRPP.BBGGBGGBB.PPRR", "YYGGRRPPYPYPPRRGGYY", "BBRRYYGGRGRGGYYRRBB", "PPBBGGRRYYYRRGGBBPP"}},
    {326, false, {"2.................2", "2GG....YY.YY....GG2", "2RRBB.PPR.RPP.BBRR2", "2YYPPBBRR2RRBBPPYY2", "2BBRRGGYP2PYGGRRBB2", "2PPYYRRBB2BBRRYYPP2"}},
    {319, true, {"...X...........X...", "..BBY..RRZRR..YBB..", ".PPYYGGRBBBRGGYYPP.", "RRGG2PPYBBBYPP2GGRR", "YYBB2RRGGPGGRR2BBYY", "GGRR2YYPPRPPYY2RRGG"}},
    {313, false, {".....W.......W.....", "....RRPP...PPRR....", "..GGYYBBR1RBBYYGG..", ".BBPPGGYYWYYGGPPBB.", "YYRRBBPPGGGPPBBRRYY", "PPGGRRYYBYBYYRRGGPP", "RRBBYYGGPRPGGYYBBRR"}},
    {307, true, {"1.................1", "YY1.............1YY", "BBPPU.........UPPBB", "RRGGYY.......YYGGRR", "PPBBRRGG...GGRRBBPP", "GGYYPPBBRYRBBPPYYGG", "YYRRGGPPRBRPPGGRRYY"}},
    {301, false, {"..U......U......U..", ".YYRR..PPRPP..RRYY.", ".BBGGWYYBRBYYWGGBB.", "2RRPPBBGGPGGBBPPRR2", "2GGYYRRBPPPBRRYYGG2", "2PPBBGGYYGYYGGBBPP2", "2YYRRPPBBGBBPPRRYY2"}},
    {295, true, {"...RR.........RR...", "..PBBP..G.G..PBBP..", "..YYBBRRGYGRRBBYY..", ".GGPPYYBBYBBYYPPGG.", "RRBBGGPPYGYPPGGBBRR", "YYPPRRBBGIGBBRRPPYY", "BBGGYYRRPIPRRYYGGBB"}},
    {288, false, {"....AA.......AA....", "...AAAA.....AAAA...", "..RRAAGG...GGAARR..", ".BBYYPPRRARRPPYYBB.", "GGRRBBYYPAPYYBBRRGG", "YYPPGGRRB2BRRGGPPYY", "PPBBYYGGR2RGGYYBBPP"}},
    {282, true, {"1.................1", "GG.....1...1.....GG", "BBYY..PPX.XPP..YYBB", "RRPPGGYYBZBYYGGPPRR", "YYBBRRGGPPPGGRRBBYY", "GGRRPPBBYYYBBPPRRGG", "PPYYBBRRGRGRRBBYYPP", "BBGGYYPPRGRPPYYGGBB"}},
    {276, false, {"..W...U.....U...W..", ".RRPP.BBG.GBB.PPRR.", ".YYBBGGRRYRRGGBBYY.", "2PPGGYYBBYBBYYGGPP2", "2RRYYPPGGRGGPPYYRR2", "2BBRRGGYPBPYGGRRBB2", "2GGPPBBRYPYRBBPPGG2"}},
    {270, true, {"...1...........1...", "..YYG.........GYY..", ".RRPPG.......GPPRR.", ".BBYYRR.....RRYYBB.", "GGRRBBPPY1YPPBBRRGG", "PPYYGGBBRWRBBGGYYPP", "RRBBPPYYGGGYYPPBBRR", "YYGGRRPPBBBPPRRGGYY"}},
    {264, false, {"....AA...U...AA....", "..PPRRBB.G.BBRRPP..", ".YYGGPPYYGYYPPGGYY.", "BBRRYYBBR2RBBYYRRBB", "GGPPBBRRP2PRRBBPPGG", "RRYYGGPPY2YPPGGYYRR", "PPBBRRGGY2YGGRRBBPP", "YYGGPPBBR2RBBPPGGYY"}},
    {257, true, {"2.................2", "2.RR..1.....1..RR.2", "2YYPPGGY...YGGPPYY2", "2BBRRYYBBZBBYYRRBB2", "2GGPPBBRRPRRBBPPGG2", "2RRYYGGPPPPPGGYYRR2", "2PPBBRRYYGYYRRBBPP2", "2YYGGPPBBGBBPPGGYY2"}},
    {251, false, {"..W..X.......X..W..", ".AAGGAA.U.U.AAGGAA.", ".RRYYBBPPAPPBBYYRR.", "GGPPRRGGYAYGGRRPPGG", "YYBBYYPPBWBPPYYBBYY", "BBRRGGYYRPRYYGGRRBB", "PPGGBBRRGIGRRBBGGPP", "RRYYPPBBYIYBBPPYYRR"}},
    {245, true, {"1.................1", "RR.....1...1.....RR", "PPGG..YYW.WYY..GGPP", "BBYYRRPPGUGPPRRYYBB", "GGRRBBGGYYYGGBBRRGG", "YYPPYYRRBYBRRYYPPYY", "RRBBGGPPRPRPPGGBBRR", "PPGGRRBBYPYBBRRGGPP", "BBYYPPGGRBRGGPPYYBB"}},
    {239, false, {"...1.1.......1.1...", "...AGA.......AGA...", "..YYRRB.....BRRYY..", ".PPBBYYRR1RRYYBBPP.", "GGRRPPGGBWBGGPPRRGG", "YYBBGGRRPGPRRGGBBYY", "RRPPYYBBGGGBBYYPPRR", "BBGGRRYYPYPYYRRGGBB", "PPYYBBPPRRRPPBBYYPP"}},
    {233, true, {"..1...X.....X...1..", ".RRB.GGPP.PPGG.BRR.", ".YYBBRRPYUYPRRBBYY.", "2GGPPYYBBABBYYPPGG2", "2BBRRGGYYAYYGGRRBB2", "2PPYYBBRRGRRBBYYPP2", "2RRGGPPYGGGYPPGGRR2", "2YYBBRRPPBPPRRBBYY2", "2GGPPYYBRBRBYYPPGG2"}},
    {226, true, {"U.......1.1.......U", "AA....GGY.YGG....AA", "RRPPYYBBYZYBBYYPPRR", "YYBBRRGGPPPGGRRBBYY", "GGRRPPYYBPBYYPPRRGG", "BBPPGGRRGIGRRGGPPBB", "PPYYBBPPRIRPPBBYYPP", "RRGGYYBBRYRBBYYGGRR", "YYBBRRGGPYPGGRRBBYY"}},
    {220, false, {"1........U........1", "AA.1..AAXAXAA..1.AA", "PPRRYYBBGYGBBYYRRPP", "GGBBPPRRYYYRRPPBBGG", "YYRRGGBBP2PBBGGRRYY", "BBPPYYGGR2RGGYYPPBB", "RRGGBBPPY2YPPBBGGRR", "PPYYRRGGB2BGGRRYYPP", "GGBBPPYYR2RYYPPBBGG"}},
  };
  return levels;
}

std::string Line(const std::string& text) { return text + "\r\n"; }

}  // namespace

void WriteLevels(const fs::path& dir) {
  const auto& boards = BoardNames();
  const auto& levels = Levels();
  for (size_t i = 0; i < levels.size(); ++i) {
    const Level& level = levels[i];
    std::string text = Line(std::to_string(level.riseInterval)) + Line(std::to_string(level.rows.size())) +
                       Line(boards[i % boards.size()]) + Line(level.clouds ? "YES" : "NO");
    for (const std::string& row : level.rows) {
      if (row.size() != 19) throw std::logic_error("level " + std::to_string(i + 1) + " has a row not 19 wide");
      text += Line(row);
    }
    WriteFileAtomic(dir / ("level" + std::to_string(i + 1) + ".dat"), text);
  }

  // The tutorial: blue orbs along the left for the first task (columns 0-4); reds at
  // columns 17 and 18 whose burning drops the green orb onto the chest orb; a tornado
  // orb on top of column 13 and a fireball orb on top of column 7. The remaining
  // colours match up with neighbours for free play once the script is over.
  const std::vector<std::string> tutorial = {
      "..................G",
      "..........1......RR",
      "BBBBB..ZYY2..XGG.2W",
  };
  std::string text = Line("450") + Line(std::to_string(tutorial.size())) + Line(boards[0]);
  for (const std::string& row : tutorial) text += Line(row);
  WriteFileAtomic(dir / "tutorial.dat", text);
}

}  // namespace media
