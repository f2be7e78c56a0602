/*
 * Builds the help menu and its about box. AboutText joins two translated rich-text paragraphs and
 * fills in the version and the validation page path. The path is HTML-escaped because it lands
 * inside rich text. AddHelpMenu adds the menu to a form's menu bar and opens the box over that
 * form.
 */
#include "help_menu.h"

#include <QMenu>
#include <QMessageBox>

#include "installed_manual.h"
#include "orvane_version.h"
#include "translation.h"

namespace orvane {

QString AboutText() {
  // One .arg call fills %1 with the version and %2 with the escaped path.
  return Ui::tr(
             "<h3>Orvane %1</h3>"
             "<p>診断用Ｘ線管の照射野内における線量と線質の均一性（ヒール効果）を計算します。</p>"
             "<p><b>モデル</b>: D. M. Tucker, G. T. Barnes, D. P. Chakraborty, "
             "\"Semiempirical model for generating tungsten target x-ray spectra\", "
             "Med. Phys. 18 (1991) 211–218.</p>"
             "<p><b>データ</b>: 減弱係数表 MUs-OV.dat は xraylib 4.0.0 の断面積（BSD 3 条項ライセンス）と "
             "NIST が無償で公開している Standard Reference Database 126（J. H. Hubbell, S. M. Seltzer, "
             "NISTIR 5632）の空気の質量エネルギー吸収係数から作成しています。</p>"
             "<p><b>検証</b>: 独立した計算との比較は %2 にあります。</p>")
             .arg(QString::fromLatin1(kVersion), toolkit::ValidationPagePath().toHtmlEscaped()) +
         Ui::tr(
             "<p><b>スペクトルモデル</b>: tucker（既定）は Tucker らの半経験式を公表どおりに再現します。nist "
             "は制動放射の形を Seltzer–Berger の断面積（At. Data Nucl. Data Tables 35 (1986) "
             "345）に、電子のエネルギー損失の式を NIST ESTAR のタングステンの阻止能に、"
             "電子の発生深さを指数分布に置き換え、K 特性線を K 吸収端より上の制動放射から作り"
             "（Poludniowski, Evans, Med. Phys. 34 (2007) 2164）、管電圧に対して連続です。"
             "測定されたビームによく合い、一度の校正で管電圧を通した出力をよく表します"
             "（作業フォルダごとに「表示(&amp;V)」>「スペクトルモデル」で選びます）。</p>");
}

QAction* AddHelpMenu(toolkit::FormWindow& form) {
  QMenu* help = form.AddMenu(Ui::Ja("ヘルプ(&H)"));
  QAction* about = help->addAction(QString());
  toolkit::SetCaption(about, Ui::Ja("バージョン情報"));
  about->setObjectName(QStringLiteral("AboutAction"));
  QObject::connect(about, &QAction::triggered, &form,
                   [&form] { QMessageBox::about(&form, Ui::tr("バージョン情報"), AboutText()); });
  return about;
}

}  // namespace orvane
