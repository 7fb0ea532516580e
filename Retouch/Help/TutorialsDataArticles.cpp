// The five articles of the tutorial list: header, video, short steps, overview and step groups.
#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/TutorialRecords.h"
#include "Retouch/Help/TutorialsData.h"

using namespace tutorial_records;

// Builds the article as one braced list returned by value. Each top-level entry is one group, and
// each braced list inside it holds several records that belong together. The step numbers given to
// shortStep and step are plain literals, so inserting a step means renumbering every later one by
// hand. Pictureless items pass kNoIcon.
TutorialContent TutorialsData::fillArrayWithDataForRemoveObjects() {
  // The header string "1" matches this tutorial's place in TutorialsListVC's rows, where
  // configureCell labels row 0 as Tutorial 1. Reordering those rows means changing these strings
  // too. Only the step 1 group and the loupe sub-step are wrapped in withSeparator. The last group
  // opens with a note titled by tipsTitle(), and a Clone Stamp sub-step shares that same group.
  return {
      header("Removing Unwanted Objects", "1"),
      video("tutorials_removing object", "tut_removing_object_frame.jpg"),
      {shortStep(1, "Mark an object with Lasso or Brush."),
       shortStep(2, "With Eraser, unmark any overmarked areas."),
       shortStep(3, "Tap Go to remove the object.")},
      overview("You can use the Object Removal tool to get rid of any unwanted object in your photos, from "
               "furniture, trash cans, street signs and trees to whole buildings. It takes only a few simple "
               "steps: mark what you do not want to see, and Mendora fills its place with the background "
               "around it.",
               "How to remove unwanted objects"),
      {withSeparator(step(1, "After opening an image, select the Object Removal tool from the main menu.",
                          "menu_remove_objects_eraser_active.png"))},
      {step(2, "Mark the content to be removed with Lasso or Brush:", kNoIcon),
       subStep("Lasso – use your finger to draw a continuous line around the object you want to remove. When "
               "you lift your finger, the line closes and a green patch covers the object.",
               "lasso_quick_active.png"),
       subStep("Brush – paint over the content you want to remove to highlight it in green. The size of the "
               "brush is under Settings in the lower-right corner of the screen.",
               "brush_quick_active.png"),
       subStep("You can mark multiple items, and then Mendora will remove them all in one operation.", kNoIcon),
       withSeparator(subStep("The app comes with a loupe that shows what is under your finger, so you can mark "
                             "even small details precisely.\n\nWhile one finger holds the object you are "
                             "marking, use another finger to drag the loupe anywhere on the screen, out of the "
                             "way of what you are marking.",
                             kNoIcon, "Loupe Tool"))},
      {step(3, "Make use of Eraser to unselect those parts of the marked area you don’t really want retouched.",
            "eraser_quick_active.png"),
       subStep("In the Settings section, set the size of Eraser.", "menu_settings_quick_active.png")},
      {step(4, "Remove the content by tapping on the Go button in the lower-right corner of the screen.",
            "go_quick_normal.png")},
      {note(tipsTitle(), "If you are not able to remove an object with one retouching, try removing it in "
                         "parts, or retouch the same place several times until the object is gone completely."),
       subStep("If automatic retouching doesn't help, try to use Clone Stamp to remove an object manually.",
               "menu_clone_simple_active.png")},
  };
}

// Three short steps, the overview, then three numbered step groups, with no tips group. The third
// group is a step followed by two sub-steps. The second of those has no picture (kNoIcon).
TutorialContent TutorialsData::fillArrayWithDataForRemoveLines() {
  // The header string "2" matches the second row of TutorialsListVC's list, Removing Lines.
  return {
      header("Removing Lines", "2"),
      video("tutorials_removing lines", "tut_removing_lines_frame.jpg"),
      {shortStep(1, "Select Line Remover."),
       shortStep(2, "To remove a whole line, mark only a part of it."),
       shortStep(3, "Select Segment Remover, and with it, mark a whole segment to remove it.")},
      overview("Line Removal is a magical tool that takes power lines, wires, poles and antennas out of your "
               "photos in one go.\n\nIt recognises lines of any width and form, straight or curved, so you can "
               "also use it to remove wrinkles, scars and breaks in surfaces, such as cracks in a wall or "
               "scratches on an old picture.",
               "How to remove lines"),
      {withSeparator(step(1, "Select Line Removal > Line Remover (Segment Remover, if you are trying to remove a "
                             "line segment).",
                          "menu_remove_objects_eraser_active.png"))},
      {step(2, "Use the Settings menu to set Line Thickness to Thin, Medium, or Thick.",
            "menu_settings_quick_active.png")},
      {step(3, "Mark the line (the segment) you want to remove with your finger. To remove a whole line, you only "
               "need to mark a part of it, and you do not have to be precise: the app finds the rest of the "
               "line by itself.",
            "mark_line_quick_active.png"),
       subStep("However, if you are trying to remove the line segment, the whole segment should be highlighted.",
               "mark_segment_quick_active.png"),
       subStep("When you are done, the line (the segment) simply vanishes from your photo.", kNoIcon)},
  };
}

// The shortest article: two short steps and three numbered steps. The second short step carries an
// optional third argument, an icon, which is the same picture as full step 3.
TutorialContent TutorialsData::fillArrayWithDataForRemoveBlemishes() {
  // The header string "4" matches TutorialsListVC's fourth row, Removing Blemishes, even though
  // this function is listed after the quick brush one.
  return {
      header("Removing Blemishes", "4"),
      video("tutorials_removing_blemishes", "tut_removing_blemishes_frame.jpg"),
      {shortStep(1, "Select Blemish Remover."),
       shortStep(2, "Tap an object to have it removed.", "tut_spot_icon.png")},
      overview("In case you need to fix small point-like defects such as pimples, freckles or dust from the "
               "camera sensor, the Blemish Remover does it for you with just a few taps.",
               "How to remove blemishes"),
      {withSeparator(step(1, "Tap Quick Repair > Blemish Remover.", "menu_quick_fixes_aid_active.png"))},
      {step(2, "If needed, adjust the size of Blemish Remover in the Settings menu in the lower-right corner of "
               "the screen.",
            "menu_settings_quick_active.png")},
      {step(3, "Tap an object to have it removed. The object vanishes as soon as your finger leaves the "
               "screen.\n\nThe tool finds every blemish in the area you tapped and removes it without blurring "
               "the background around it.",
            "tut_spot_icon.png")},
  };
}

// Two short steps, each with an icon, followed by two numbered steps. Only step 1 is wrapped in
// withSeparator.
TutorialContent TutorialsData::fillArrayWithDataForQuickBrush() {
  // The header string "3" matches TutorialsListVC's third row, Removing Small Objects Quickly.
  return {
      header("Removing Small Objects Quickly", "3"),
      video("tutorials_removing small object_quickly", "tut_removing_small_object_quickly_frame.jpg"),
      {shortStep(1, "Select Quick Brush.", "brush_quick_active.png"),
       shortStep(2, "Start drawing over an object. The moment you stop drawing, the object will disappear.",
                 "tut_tap_active.png")},
      overview("With the Quick Brush tool, you can remove small items at once, with no extra steps. For large "
               "objects, we recommend the Object Removal tool, which gives you more control over the result.",
               "How to remove small objects"),
      {withSeparator(step(1, "Tap Quick Repair > Quick Brush.", "menu_quick_fixes_aid_active.png"))},
      {step(2, "Start marking the object you want to remove by drawing over it with your finger. The object "
               "disappears as soon as you lift your finger; there is no need to press any other button.",
            "brush_quick_active")},
  };
}

// The three short steps summarise numbered steps 3 to 5. Editing one of those steps usually means
// editing its short step as well.
TutorialContent TutorialsData::fillArrayWithDataForCloneStamp() {
  // The header string "5" matches TutorialsListVC's last row. The final group is a single note.
  // Its title comes from helpLocalized("Mirroring") rather than tipsTitle(), and it has no
  // sub-steps.
  return {
      header("Using Clone Stamp", "5"),
      video("tutorials_using clone stamp", "tut_using_clone_stamp_frame.jpg"),
      {shortStep(1, "Drag the source pointer to the location to take a pattern from."),
       shortStep(2, "Start brushing with your finger where you want the cloned content to appear."),
       shortStep(3, "Use Eraser to remove the object or area that has just been cloned.")},
      overview("With Clone Stamp, you can retouch by hand: it paints one part of the image over another, pixel "
               "by pixel, with the brush you choose.\n\nUse it to repair defects and backgrounds that automatic "
               "removal leaves behind, to rebuild patterns such as bricks, grass or water, or to duplicate "
               "objects and create interesting effects, like a second moon in the sky.",
               "How to use Clone Stamp"),
      {withSeparator(step(1, "Select Clone Stamp from the main menu.", "menu_clone_simple_active.png"))},
      {step(2, "Adjust its size, hardness, and opacity as desired.", "menu_settings_quick_active.png")},
      {step(3, "Drag the source pointer to the location to take pattern from or just tap the place to move the "
               "pointer to.",
            "tut_clone_cursor.png")},
      {step(4, "Start brushing with your finger where you want the cloned content to appear. As you are "
               "brushing, you are drawing with the copied pixels.",
            "brush_quick_active.png")},
      {step(5, "If needed, use Eraser to remove the object or area that has just been cloned.",
            "eraser_quick_active.png")},
      {note(helpLocalized("Mirroring"),
            "This technique is pretty much the same as ordinary cloning, except that you brush on the side "
            "opposite to the source: horizontally, vertically or diagonally. What you paint then becomes a "
            "symmetrical copy of the source.\n\nMirroring helps to remove defects from symmetrical things, "
            "such as faces, buildings and patterns, and it can also make a mirror effect on purpose.\n\nSay you "
            "have a photo of a bridge crowded with people on one side, while the other side is clear. Place the "
            "source pointer on the clear side and brush over the crowded one, at the same distance from the "
            "middle of the bridge. The clear railing, the pavement and the lamps are copied over the people, "
            "and the bridge looks as if nobody had been there.\n\nWork in short strokes and move the source "
            "pointer again whenever the copied content stops matching its surroundings. If a stroke goes "
            "wrong, remove it with Eraser and brush again. A smaller, softer brush near the edges makes the "
            "seam between the copy and the original hard to see.")},
  };
}
