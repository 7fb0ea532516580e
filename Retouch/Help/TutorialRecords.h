// The records the tutorial articles are made of, with their texts looked up in the string table.
#pragma once

#include "Retouch/Help/TutorialsData.h"

#include <optional>
#include <string>

namespace tutorial_records {

// No icon: the record keeps "iconResName" with the null marker.
inline const std::optional<std::string> kNoIcon = std::nullopt;

// The localised "Step" and the number from 1: "Step 2".
std::string stepName(int number);

TutorialSection header(const std::string& titleKey, const std::string& moreTitleNumber);
TutorialSection video(const std::string& videoName, const std::string& firstFrameImgName);
// A short step under the video; only some articles give it an icon, which the summary does not show.
TutorialRecord shortStep(int number, const std::string& descriptionKey,
                         const std::optional<std::string>& icon = std::nullopt);
TutorialSection overview(const std::string& paragraphKey, const std::string& headingKey);
// The first record of a step group, titled "Step n".
TutorialRecord step(int number, const std::string& descriptionKey, const std::optional<std::string>& icon);
// A later record of a group; its title is shown nowhere and stays empty unless a key is given.
TutorialRecord subStep(const std::string& descriptionKey, const std::optional<std::string>& icon,
                       const std::string& titleKey = "");
// The first record of a dark group of tips, with its title as given.
TutorialRecord note(std::string title, const std::string& descriptionKey);
// The title of the tips group: the localised "Tips & Tricks" in lower case, whatever the table's case.
std::string tipsTitle();
// The record marked with "separatorIsVisible".
TutorialRecord withSeparator(TutorialRecord record);

}  // namespace tutorial_records
