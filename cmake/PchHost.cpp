// Compiles the shared precompiled header; the executable form only exists so
// that executables get a header built with their own code-generation flags.
int main() { return 0; }
