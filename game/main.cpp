// The game program Vantorel.
#include "CommandLine.h"
#include "GameFiles.h"
#include "Program.h"

int main(int argc, char** argv) {
  return vantorel::Main(vantorel::JoinArguments(argc, argv), vantorel::ProgramFolder());
}
