// The profile program's reading of Selvonyra.ini, without its window: a file within the
// limit read whole into the profile's ten fields (a larger one the window does not read).
// No field holds the "]]" that ends it, the fields joined again read back the same, and a
// save of the form they fill that passes its checks sends them so the hub's cut at "~@"
// gives each back in its place.
// Input: the file (as fuzz_selvonyra_ini's).
#include <cstdint>
#include <cstring>
#include <string>

#include "CommandDatagram.h"
#include "ProfileForm.h"
#include "parse_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes;
    if (!parsefuzz::FilePart(data, size, 0, bytes) || bytes.size() > (size_t)kLaunchFileMaxBytes)
        return 0;
    const ProfileLaunchRecord r = ParseProfileLaunchRecord(CString(bytes.data(), (int)bytes.size()));
    const CString* fields[] = {&r.memberId, &r.name, &r.company, &r.phone,  &r.address,
                               &r.mail,     &r.web,  &r.remark,  &r.city,   &r.hubAddress};
    for (const CString* field : fields)
        parsefuzz::Require(field->Find(kRecordMark) < 0);
    const ProfileLaunchRecord again = ParseProfileLaunchRecord(parsefuzz::Joined(
        {&r.memberId, &r.name, &r.company, &r.phone, &r.address, &r.mail, &r.web, &r.remark, &r.city, &r.hubAddress},
        kRecordMark));
    parsefuzz::Require(again.memberId == r.memberId && again.name == r.name && again.company == r.company
                       && again.phone == r.phone && again.address == r.address && again.mail == r.mail
                       && again.web == r.web && again.remark == r.remark && again.city == r.city
                       && again.hubAddress == r.hubAddress);

    ProfileForm form;
    form.memberId = r.memberId;
    form.name = r.name;
    form.company = r.company;
    form.phone = r.phone;
    form.address = r.address;
    form.mail = r.mail;
    form.web = r.web;
    form.remark = r.remark;
    form.privacy = kPrivacyPublic;
    if (CheckProfileForm(form))
        return 0;
    CString rest = ProfileSaveDatagram(form).Mid(kCommandCodeLength);
    for (const CString* sent : {&form.memberId, &form.name, &form.phone, &form.address, &form.company, &form.mail,
                                &form.web, &form.remark, &form.privacy})
        parsefuzz::Require(TakeField(rest, kFieldMark) == *sent);
    return 0;
}
