/*
 * Creates each window on first request and keeps it for the registry's life, returning the same
 * instance later. The live and beam-quality windows go through Conditions() first, so a failed
 * load of Form2 stops them as well. Change notices reach only windows already created. Ending the
 * program hides every created window before the end hook runs.
 */
#include "form_registry.h"

#include <QCoreApplication>

#include "beam_quality_window.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "live_window.h"

namespace orvane {

FormRegistry::FormRegistry(Module1& moduleData, ProgramStarter& engineStarter)
    : module(moduleData),
      starter(engineStarter),
      endHook_([](int status) { QCoreApplication::exit(status); }) {}

FormRegistry::~FormRegistry() = default;

Form3& FormRegistry::Title() {
  if (!form3_) form3_ = std::make_unique<Form3>(*this);
  return *form3_;
}

Form2* FormRegistry::Conditions() {
  if (!form2_) {
    auto form = std::make_unique<Form2>(*this);
    // Load runs before the form is stored, so a form whose table could not be read is never kept;
    // it is destroyed when `form` goes out of scope.
    if (!form->Load()) {
      EndProgram(1);
      return nullptr;
    }
    form2_ = std::move(form);
  }
  return form2_.get();
}

Form1& FormRegistry::Distribution() {
  if (!form1_) {
    form1_ = std::make_unique<Form1>(*this);
    form1_->Load();
  }
  return *form1_;
}

Form4& FormRegistry::Notice() {
  if (!form4_) form4_ = std::make_unique<Form4>(*this);
  return *form4_;
}

LiveWindow* FormRegistry::ShowLive() {
  Form2* conditions = Conditions();
  if (!conditions) return nullptr;
  // The window is created once, but Open runs on every request with the current conditions form.
  if (!live_) live_ = std::make_unique<LiveWindow>();
  live_->Open(*conditions);
  return live_.get();
}

BeamQualityWindow* FormRegistry::ShowBeamQuality() {
  Form2* conditions = Conditions();
  if (!conditions) return nullptr;
  if (!quality_) quality_ = std::make_unique<BeamQualityWindow>();
  quality_->Open(*conditions);
  return quality_.get();
}

void FormRegistry::CalibrationChanged() {
  if (form2_) form2_->RefreshBeamAxisReadout();
  if (form1_) form1_->CalibrationChanged();
  if (live_) live_->CalibrationChanged();
  if (quality_) quality_->FolderChanged();
}

void FormRegistry::ModelChanged() {
  if (form2_) form2_->ModelChanged();
  if (live_) live_->ModelChanged();
  if (quality_) quality_->FolderChanged();
}

// The distribution form keeps the results it loaded from the folder before.
void FormRegistry::FolderChanged() {
  // Form2 reads the folder's model choice again, as on a model change; the live window is not
  // told.
  if (form2_) form2_->ModelChanged();
  if (quality_) quality_->FolderChanged();
}

// Every created window is hidden before the hook runs; the windows themselves are destroyed only
// with the registry.
void FormRegistry::EndProgram(int status) {
  if (live_) live_->hide();
  if (quality_) quality_->hide();
  if (form1_) form1_->hide();
  if (form2_) form2_->hide();
  if (form3_) form3_->hide();
  if (form4_) form4_->hide();
  endHook_(status);
}

}  // namespace orvane
