#pragma once

// The toolkit's date parser converts through local time. Without TZ, the C library
// looks at /etc/localtime again on every conversion, which made the date checks most
// of the cost of analysing a file; naming the same file in TZ lets it read the file
// once. Does nothing when TZ is already set, and nothing after the first call.
//
// It changes the process's environment, which must not happen while another thread
// may read it (the embedded database engine runs threads of its own): the application
// calls it at start-up, before anything else; the analysis calls it again, which then
// does nothing, so that tools and tests that never start the application get the same
// speed.
void cacheLocalTimeZone();
