/*
 * Hands the field a hook to own and lends it back as a raw pointer.
 */
#include "platform/EditField.h"

void EditField::setHook(std::unique_ptr<EditFieldHook> hook)
{
    m_hook = std::move(hook);
}

EditFieldHook *EditField::hook() const
{
    return m_hook.get();
}
