// A minimal run of the framework for the template tests: settles the working folder as
// start-up does, then builds nodes of a few classes the way a session would. Its log goes
// to "run.log" in the working folder.
#include "Kernel.h"
#include "KeyboardEventNotifier.h"
#include "LogFile.h"
#include "Template.h"
#include "scene/XRef.h"

int main()
{
    kalvex::utils::LogFile cLog(QStringLiteral("run.log"), true);
    kalvex::Template::SetFolderSettled(true);
    kalvex::Kernel()->TriggerFileEvent(kalvex::FileEventNotifier::ftReadOpen, QStringLiteral("scene.kvx"));
    kalvex::KeyboardEventNotifier cKey;
    kalvex::XRef cReference;
    return 0;
}
