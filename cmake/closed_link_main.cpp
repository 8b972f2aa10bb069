// The entry point of a subsystem's closed link: the program is never run, only linked.
int main() { return 0; }
