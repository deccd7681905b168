#pragma once
// `duckbrawl kv list|get KEY|set KEY VALUE|del KEY [--data-dir DIR]`:
// inspect and change the key-value store from the command line.
//
// Takes main's argc/argv as they are (argv[0] the program, argv[1] "kv"); a
// vector that starts at "kv" works too. `set` keeps the kind of an existing
// key; a new key is an integer, a float or a text by the look of VALUE, or
// as forced by --int, --float or --text.
// Exit codes: 0 done (for set and del: the change is written; a failed flush
// after it is a warning on stderr), 1 the key is missing (get) or the store
// failed (cannot be opened, the write failed, the store is read-only), 2 bad
// arguments (the usage goes to stderr).
int RunKvCommand(int argc, char** argv);
