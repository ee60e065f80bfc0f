#include "screens/ui_achievement.h"

void UIAchievement::UpdateProgressBar(bool checkEnding) { (void)checkEnding; }
