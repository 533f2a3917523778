#include <cstdio>

// Placeholder until the command-line tool lands.
int main() {
  std::fprintf(stderr, "orvela-cli: not built yet\n");
  return 3;
}
