#include "app/ProgramIcon.h"

// The resources live in a static library; register them before the first use.
static void registerAppResources() {
    Q_INIT_RESOURCE(app);
}

QIcon programIcon() {
    static const bool registered = (registerAppResources(), true);
    Q_UNUSED(registered);
    QIcon icon;
    icon.addFile(QStringLiteral(":/app/brindle-16.xpm"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/app/brindle-32.xpm"), QSize(32, 32));
    return icon;
}
