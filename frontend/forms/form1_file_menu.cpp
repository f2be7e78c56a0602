// Form1's "ファイル(&F)" menu: pictures of what is on screen, the loaded results as CSV, the report.
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <vector>

#include "form1.h"
#include "form_registry.h"
#include "translation.h"

namespace orvane {

namespace {

// Ties one picture to its two menu entries: saveName and copyName become the actions' object
// names, and the two captions differ only in the trailing "...".
struct PictureEntry {
  const char* saveName;
  const char* copyName;
  const char* saveCaption;  // opens a dialog
  const char* copyCaption;
};
// Entry c is paired with static_cast<PictureChoice>(c) in BuildFileMenu, and PictureOf turns that
// choice into a picture. The order here therefore decides what each entry saves or copies, and it
// must agree with kStems: image with legend, profile, spectrum graph, whole form.
constexpr PictureEntry kPictures[4] = {
    {"SaveImagePicture", "CopyImagePicture", Ui::Ja("分布画像と凡例(&D)..."), Ui::Ja("分布画像と凡例(&D)")},
    {"SaveProfilePicture", "CopyProfilePicture", Ui::Ja("プロファイル(&P)..."), Ui::Ja("プロファイル(&P)")},
    {"SaveSpectrumPicture", "CopySpectrumPicture", Ui::Ja("スペクトルのグラフ(&G)..."),
     Ui::Ja("スペクトルのグラフ(&G)")},
    {"SaveFormPicture", "CopyFormPicture", Ui::Ja("フォーム全体(&W)..."), Ui::Ja("フォーム全体(&W)")},
};

struct DataEntry {
  const char* name;
  const char* caption;
};
// Entry c is paired with static_cast<DataChoice>(c), so the order decides which export each action
// runs.
constexpr DataEntry kData[3] = {
    {"ExportFieldData", Ui::Ja("照射野全体 151 × 151 点(&F)...")},
    {"ExportProfileData", Ui::Ja("アノード・カソード軸のプロファイル(&P)...")},
    {"ExportSpectraData", Ui::Ja("スペクトル(&S)...")},
};

// Every action starts disabled; UpdateFileMenu enables it, once results are loaded, for the
// entries that need only that.
QAction* NewAction(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(QString());
  toolkit::SetCaption(action, caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setEnabled(false);
  return action;
}

}  // namespace

void Form1::BuildFileMenu() {
  QMenu* save = FileMenu->addMenu(QString());
  toolkit::SetCaption(save, Ui::Ja("画像を保存 PNG(&S)"));
  QMenu* copy = FileMenu->addMenu(QString());
  toolkit::SetCaption(copy, Ui::Ja("画像をコピー(&C)"));
  for (int c = 0; c < 4; ++c) {
    const auto choice = static_cast<PictureChoice>(c);
    SavePictureAction[c] =
        NewAction(save, kPictures[c].saveName, QString::fromUtf8(kPictures[c].saveCaption));
    CopyPictureAction[c] =
        NewAction(copy, kPictures[c].copyName, QString::fromUtf8(kPictures[c].copyCaption));
    // The choice is captured by value, so each lambda remembers its own entry after the loop moves
    // on.
    connect(SavePictureAction[c], &QAction::triggered, this, [this, choice] {
      const Module1& module = registry_.module;
      static const char* const kStems[4] = {nullptr, "-profile", "spectrum", "distribution-form"};
      QString stem = choice == PictureChoice::Image || choice == PictureChoice::Profile
                         ? QString::fromLatin1(QuantitySlug(ReportQuantity()))
                         : QString();
      if (choice != PictureChoice::Image) stem += QString::fromLatin1(kStems[static_cast<int>(choice)]);
      SavePicture(this, PictureOf(choice), ProposedPath(stem, module.Results.conditions, "png"));
    });
    connect(CopyPictureAction[c], &QAction::triggered, this,
            [this, choice] { CopyPicture(PictureOf(choice)); });
  }
  // Only the first entry of each submenu, the image with legend, gets a shortcut.
  SavePictureAction[0]->setShortcut(QKeySequence::Save);
  CopyPictureAction[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));

  QMenu* data = FileMenu->addMenu(QString());
  toolkit::SetCaption(data, Ui::Ja("データを書き出す CSV(&E)"));
  for (int c = 0; c < 3; ++c) {
    ExportDataAction[c] = NewAction(data, kData[c].name, QString::fromUtf8(kData[c].caption));
    const auto choice = static_cast<DataChoice>(c);
    connect(ExportDataAction[c], &QAction::triggered, this,
            [this, choice] { ExportData(this, registry_.module, choice); });
  }
  ExportDataAction[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));

  FileMenu->addSeparator();
  SaveReportAction = NewAction(FileMenu, "SaveReport", Ui::Ja("レポートを保存 PDF(&R)..."));
  SaveReportAction->setShortcut(QKeySequence::Print);
  connect(SaveReportAction, &QAction::triggered, this,
          [this] { SaveReport(this, registry_.module, ReportQuantity()); });
  // The enabled states are refreshed each time the menu opens, in addition to the explicit calls
  // after drawing and after a point spectrum.
  connect(FileMenu, &QMenu::aboutToShow, this, &Form1::UpdateFileMenu);
}

void Form1::UpdateFileMenu() {
  const Module1& module = registry_.module;
  const bool loaded = module.ResultsLoaded;
  const bool drawn = loaded && module.DistributionShown == 1;
  for (int c = 0; c < 4; ++c) {
    // Index 0 (image) and index 1 (profile) need a drawn distribution as well as loaded results.
    // Spectrum and whole form need only loaded results.
    const bool enabled = (c == 0 || c == 1) ? drawn : loaded;
    SavePictureAction[c]->setEnabled(enabled);
    CopyPictureAction[c]->setEnabled(enabled);
  }
  for (QAction* action : ExportDataAction) action->setEnabled(loaded);
  SaveReportAction->setEnabled(loaded);
}

QImage Form1::PictureOf(PictureChoice choice) {
  auto surface = [](toolkit::DrawingSurface* picture) {
    // contentsRect leaves out the surface's frame, so only the drawing is grabbed.
    return picture->grab(picture->contentsRect()).toImage();
  };
  switch (choice) {
    case PictureChoice::Image:
      return ImageWithLegend();
    case PictureChoice::Profile:
      return surface(Picture1);
    case PictureChoice::Spectrum:
      return surface(Picture3);
    case PictureChoice::WholeForm:
      // WholeForm breaks to the final return, which grabs the whole client area; that return also
      // covers any value outside the four cases.
      break;
  }
  return Client()->grab().toImage();
}

// The image with its border, the legend, its per-cent sign and the two side labels, each rendered
// where it lies on the form; nothing else of the form shows through.
QImage Form1::ImageWithLegend() {
  // area starts as a null rectangle, and |= unites it with each part's geometry. It thus ends as
  // the bounding box of every part, in client coordinates.
  QRect area;
  std::vector<QWidget*> parts;
  for (const char* name : kImageParts) {
    QWidget* part = Client()->findChild<QWidget*>(QString::fromLatin1(name));
    parts.push_back(part);
    area |= part->geometry();
  }
  QImage picture(area.size(), QImage::Format_RGB32);
  // The gaps between parts take the form's window colour instead of undefined pixels.
  picture.fill(Client()->palette().color(QPalette::Window));
  QPainter painter(&picture);
  // Each part is drawn at its offset from the box's top-left corner, so the parts keep their
  // places relative to one another.
  for (QWidget* part : parts) part->render(&painter, part->geometry().topLeft() - area.topLeft());
  return picture;
}

// This is the quantity named in proposed file names and in the report. It is the shown block when
// a distribution is drawn and that block lies between energy fluence and HVL. Any other case,
// including before the first drawing, falls back to air kerma.
Quantity Form1::ReportQuantity() const {
  if (registry_.module.DistributionShown == 1 && ShownQuantity >= kEnergyFluenceBlock &&
      ShownQuantity <= kHvlBlock)
    return static_cast<Quantity>(ShownQuantity);
  return Quantity::AirKerma;
}

}  // namespace orvane
