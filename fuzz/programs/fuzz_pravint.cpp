// The news-card wizard's receive dispatch: the wizard opened on its site lists and the
// member's card slots, then datagrams from the hub, the server's address, the own
// machine and strangers (the wizard reads and drops what comes).
#include "PravintDlg.h"
#include "program_fuzz.h"

namespace {

std::string Site(const std::string& name, const std::string& url)
{
    return name + "]]" + url + "]]" + name + "：要闻]]\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    if (programfuzz::Starts<CPravintDlg>()) {
        programfuzz::FreshInput();
        for (const char* list : {"news.ini", "search.ini", "default.ini"})
            fuzzsupport::WriteFile(list, Site("晨报", "www.chenbao.example") + Site("快讯", "www.kuaixun.example"));
        fuzzsupport::WriteFile("ps_data.ini", "]]]]]]]]]]团队成员——我是张三]]100001-0]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]\r\n");
    }
    programfuzz::Run<CPravintDlg>(data, size, 80);
    return 0;
}
