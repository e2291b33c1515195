// The toolkit's Chinese texts: the programs speak Chinese, and so must the buttons the
// toolkit labels itself (a message box's 确定 and 取消), whatever the system's locale.
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool LoadToolkitTranslations()
{
    static bool tried = false;
    static bool loaded = false;
    if (tried || !QCoreApplication::instance())
        return loaded;
    tried = true;
    // And the toolkit's own words beside them (a file type's name in a file dialog).
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Owned by the application object: it lives as long as the texts are used.
    auto* translator = new QTranslator(QCoreApplication::instance());
    loaded = translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator);
    if (!loaded)
        delete translator;
    return loaded;
}

} // namespace platform
