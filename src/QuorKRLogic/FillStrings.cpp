/*
 * Looks a key up by walking from the application to its editor-container provider and on to the
 * language provider, stopping at the first null link.
 */
#include "FillStrings.h"

#include "IQuorEditorContainerProvider.h"
#include "IQuorApp.h"
#include "IQuorLanguageProvider.h"

QString TranslateHWText(const QString& key)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    IQuorEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
    Hwinfo_ns::IQuorLanguageProvider* language = provider ? provider->GetLanguageProvider() : nullptr;
    return language ? language->TranslateWithWildcard(key, QString()) : QString();
}
