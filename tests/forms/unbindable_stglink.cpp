// A libstglink.so that lacks the transport functions: the panel cannot bind to it.
extern "C" __attribute__((visibility("default"))) int STGLINK_Unrelated() { return 0; }
