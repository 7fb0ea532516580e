// Linked into the executables of the file readers: under the address sanitizer, any single
// allocation above 1 GiB stops the test with a report. A reader that allocates what a damaged
// header states, instead of what the picture will become, fails its test there.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=1024"; }
