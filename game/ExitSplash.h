#pragma once
// The exit picture shown in the game's window when a windowed game ends: a 640 x 480
// picture (game/images/splash.png, or a plain frame with text when that is missing). A
// mouse press closes it; a press inside its marked area first opens the game's README.
#include <filesystem>
#include <string>

namespace vantorel {

class Game;

// The marked area in picture pixels, all four edges inside.
inline constexpr int SplashLinkLeft = 68;
inline constexpr int SplashLinkRight = 316;
inline constexpr int SplashLinkTop = 322;
inline constexpr int SplashLinkBottom = 400;

bool SplashLinkHit(int x, int y);

// The local file address of the game's README: the one beside the program, else the one
// of the source tree the program was built from; "" when neither exists.
std::string ReadmeAddress(const std::filesystem::path& programFolder);

// Shows the picture until a mouse press or a close request.
void ShowExitSplash(Game& game);

}  // namespace vantorel
