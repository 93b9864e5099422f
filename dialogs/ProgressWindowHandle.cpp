#include "dialogs/ProgressWindowHandle.h"

#include "dialogs/ProgressForm.h"

ProgressWindowHandle::ProgressWindowHandle(Create create, std::function<void()> onCancel)
    : m_create(std::move(create)), m_onCancel(std::move(onCancel)) {}

ProgressWindowHandle::~ProgressWindowHandle() {
    close();
}

ProgressForm* ProgressWindowHandle::form() {
    if (!m_created) {
        m_created = true;
        m_form = m_create();
        QObject::connect(m_form, &ProgressForm::cancelClicked, m_form, [onCancel = m_onCancel] {
            if (onCancel) onCancel();
        });
    }
    return m_form;
}

void ProgressWindowHandle::setMaximum(int maximum) {
    if (ProgressForm* window = form()) window->setMaximum(maximum);
}

void ProgressWindowHandle::show() {
    ProgressForm* window = form();
    if (!window || m_shown) return;
    m_shown = true;
    window->show();
}

void ProgressWindowHandle::setValue(int value) {
    if (ProgressForm* window = form()) window->setValue(value);
}

void ProgressWindowHandle::setBytes(qint64 read, qint64 total) {
    if (ProgressForm* window = form()) window->setBytes(read, total);
}

void ProgressWindowHandle::close() {
    // Deleted at once rather than later, so that the run's close is final even while a
    // yield is under way; the user's close box has already scheduled its own deletion.
    if (m_form) {
        m_form->hide();
        delete m_form.data();
    }
    m_created = true;
}
