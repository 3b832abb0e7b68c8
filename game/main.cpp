// Placeholder until the engine root lands.
int main() { return 0; }
