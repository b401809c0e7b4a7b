// Placeholder entry until the Linux platform is built.
int main() { return 0; }
