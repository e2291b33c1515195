// The trace's entry for programs.
#include "afxtrace.h"

#include "trace.h"

namespace platform {

void TraceEvent(const char* event, std::initializer_list<std::pair<const char*, CString>> fields)
{
    // Returns before converting anything when tracing is off. Otherwise each value is converted
    // from GBK to UTF-8, as trace::Write requires.
    if (!trace::Enabled())
        return;
    std::vector<trace::Field> utf8;
    for (const auto& f : fields)
        utf8.emplace_back(f.first, AfxGbkToUtf8(f.second));
    trace::Write(event, utf8);
}

} // namespace platform
