// A source that includes one header, to show whether a layer may use it.
#include OSTREL_PROBE_HEADER
