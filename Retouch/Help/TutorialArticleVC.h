// One tutorial article: its title over the looping video, the short steps and a "Read more"
// button that opens the overview and the step groups below and scrolls the video out of sight.
#pragma once

#include "Retouch/Help/TutorialsData.h"
#include "Retouch/Sources/Controls/CustomViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <vector>

class CustomArticleCell;
class CustomArticleDescriptionCell;
class CustomArticleSubStepCell;
class CustomShortStepsCell;
class CustomVideoCell;
class TutorialDescriptionView;
class TutorialStepContainerView;
class TutorialsShortStepView;

// Everything lies in one scroll view: a grouped table (title header, the video row), the short
// steps, the 44-point button, and, from the first press on, the more-steps container. The collapsed
// article fills a tall screen with equal gaps above and below the short steps.
class TutorialArticleVC : public CustomViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 50;
  static constexpr double kFooterHeight = 5;
  static constexpr double kReadMoreHeight = 44;
  static constexpr double kReadMoreAnimation = 0.3;
  static constexpr double kTitleFontSize = 14;
  // Further table sections that nothing shows.
  static constexpr double kOtherSectionRowHeight = 44;

  explicit TutorialArticleVC(std::shared_ptr<const TutorialContent> data);
  ~TutorialArticleVC() override;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;

  void readMoreBtnPressed();
  void DismissController();
  void backToPreviousViewController();
  void appEnteredForeground();
  void appEnteredBackground();
  void didChangePreferredContentSize();

  // The collapsed table's height for a width: the video at two thirds of min(short side, width),
  // lifted 50 on a tablet, plus the header.
  static float tableHeight(double width);
  static float videoRowHeight(double width);

  ui::ScrollView* scrollView() const { return m_scrollView; }
  ui::TableView* testTable() const { return m_testTable; }
  ui::View* shortStepsContainerView() const { return m_shortStepsContainerView; }
  ui::Button* readMoreButton() const { return m_readMoreButton; }
  ui::View* moreStepsContainer() const { return m_moreStepsContainer; }
  TutorialDescriptionView* descriptionView() const { return m_descriptionView; }
  const std::vector<TutorialStepContainerView*>& stepContainers() const { return m_stepContainersArray; }
  float tableSmallHeight() const { return m_tableSmallHeight; }
  float shortStepsDeltaHeight() const { return m_shortStepsDeltaHeight; }
  bool isReadModeActive() const { return m_isReadModeActive; }

  // The table: one section, the video row under the title header. The answers for sections 1 and
  // 2 (short steps; the overview, then every step record) stand ready though no section asks.
  int numberOfSections(ui::TableView&) override { return 1; }
  int numberOfRows(ui::TableView&, int section) override { return section == 0 ? 1 : 0; }
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForHeader(ui::TableView&, int section) override { return section == 0 ? kHeaderHeight : -1; }
  double heightForFooter(ui::TableView&, int section) override { return section == 0 ? kFooterHeight : -1; }
  std::unique_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
  void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;

 private:
  const TutorialSection& section(size_t index) const;
  const TutorialRecord& record(size_t sectionIndex, size_t row) const;
  // The step records of every group, in order, as rows after the overview.
  std::vector<const TutorialRecord*> stepRecords() const;

  void addBackAndDoneBtn();
  void addShortSteps(double y);
  void addReadMoreButton(double y);
  void createMoreStepsContainer();
  void updateReadMoreInsets();
  void updateTableandShortStepsContainerWithNewSize(const ui::Size& size);
  void updateShortStepsContainerToFitNewSize(const ui::Size& size, double y);
  void updateReadMoreBtnToFitNewSize(const ui::Size& size, double y);
  void updateMoreStepsContainerWithNewSize(const ui::Size& size, double y);
  void updateDescriptionViewWithNewSize(const ui::Size& size);
  void updateStepsContainersWithNewSize(const ui::Size& size);
  // The gap above and below the short steps that fills a screen taller than the collapsed article.
  float centringGap(double tableHeight, double shortStepsHeight, double screenHeight) const;
  CustomVideoCell* videoCell() const;

  void configureVideoCell(CustomVideoCell& cell);
  void configureShortStepCell(CustomShortStepsCell& cell, int row);
  void configureDescriptionCell(CustomArticleDescriptionCell& cell);
  static void configureStepCell(CustomArticleCell& cell, const TutorialRecord& record);
  static void configureSubStepCell(CustomArticleSubStepCell& cell, const TutorialRecord& record);
  CustomShortStepsCell& prototypeShortStepCell();
  CustomArticleDescriptionCell& prototypeArticleDescCell();
  CustomArticleCell& prototypeCell();
  CustomArticleSubStepCell& prototypeSubStepCell();

  std::shared_ptr<const TutorialContent> m_data;
  ui::ScrollView* m_scrollView = nullptr;
  ui::TableView* m_testTable = nullptr;
  ui::View* m_shortStepsContainerView = nullptr;
  std::vector<TutorialsShortStepView*> m_shortStepViews;
  ui::Button* m_readMoreButton = nullptr;
  ui::View* m_moreStepsContainer = nullptr;
  TutorialDescriptionView* m_descriptionView = nullptr;
  std::vector<TutorialStepContainerView*> m_stepContainersArray;
  ui::Size m_currentParentSize;
  float m_tableSmallHeight = 0;
  float m_shortStepsDeltaHeight = 0;
  bool m_isReadModeActive = false;
  std::unique_ptr<CustomShortStepsCell> m_prototypeShortStepCell;
  std::unique_ptr<CustomArticleDescriptionCell> m_prototypeArticleDescCell;
  std::unique_ptr<CustomArticleCell> m_prototypeCell;
  std::unique_ptr<CustomArticleSubStepCell> m_prototypeSubStepCell;
};
