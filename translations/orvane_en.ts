<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>orvane::Ui</name>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>分布画像と凡例(&amp;D)</source>
        <translation>&amp;Distribution image and legend</translation>
    </message>
    <message>
        <source>プロファイル(&amp;P)</source>
        <translation>&amp;Profile</translation>
    </message>
    <message>
        <source>スペクトルのグラフ(&amp;G)</source>
        <translation>Spectrum &amp;graph</translation>
    </message>
    <message>
        <source>フォーム全体(&amp;W)</source>
        <translation>&amp;Whole form</translation>
    </message>
    <message>
        <source>照射野全体 151 × 151 点(&amp;F)...</source>
        <translation>Whole &amp;field, 151 × 151 points...</translation>
    </message>
    <message>
        <source>アノード・カソード軸のプロファイル(&amp;P)...</source>
        <translation>Anode-cathode axis &amp;profile...</translation>
    </message>
    <message>
        <source>スペクトル(&amp;S)...</source>
        <translation>&amp;Spectra...</translation>
    </message>
    <message>
        <source>画像を保存 PNG(&amp;S)</source>
        <translation>&amp;Save picture as PNG</translation>
    </message>
    <message>
        <source>画像をコピー(&amp;C)</source>
        <translation>&amp;Copy picture</translation>
    </message>
    <message>
        <source>データを書き出す CSV(&amp;E)</source>
        <translation>&amp;Export data as CSV</translation>
    </message>
    <message>
        <source>レポートを保存 PDF(&amp;R)...</source>
        <translation>Save &amp;report as PDF...</translation>
    </message>
    <message>
        <source> 分布表示項目を選択</source>
        <translation> Quantity to display</translation>
    </message>
    <message>
        <source>エネルギーフルエンス</source>
        <translation>Energy fluence</translation>
    </message>
    <message>
        <source>空気カーマ</source>
        <translation>Air kerma</translation>
    </message>
    <message>
        <source>アルミ半価層</source>
        <translation>Al HVL</translation>
    </message>
    <message>
        <source>描 画</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>   さわるな  !!   </source>
        <translation>   Do not touch  !!   </translation>
    </message>
    <message>
        <source>備 考</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>スペクトルのグラフを保存 PNG(&amp;S)...</source>
        <translation>&amp;Save spectrum graph as PNG...</translation>
    </message>
    <message>
        <source>スペクトルのグラフをコピー(&amp;C)</source>
        <translation>&amp;Copy spectrum graph</translation>
    </message>
    <message>
        <source>照射野全体のデータを書き出す CSV(&amp;E)...</source>
        <translation>&amp;Export whole-field data as CSV...</translation>
    </message>
    <message>
        <source>プロファイルのデータを書き出す CSV(&amp;P)...</source>
        <translation>Export &amp;profile data as CSV...</translation>
    </message>
    <message>
        <source>スペクトルのデータを書き出す CSV(&amp;D)...</source>
        <translation>Export spectra &amp;data as CSV...</translation>
    </message>
    <message>
        <source>照射条件設定</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>整流方式</source>
        <translation>Rectifier</translation>
    </message>
    <message>
        <source>定電圧</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>Ｘ線管電圧</source>
        <translation>Tube voltage</translation>
    </message>
    <message>
        <source>ターゲット角度</source>
        <translation>Target angle</translation>
    </message>
    <message>
        <source>固有ろ過（AL当量）</source>
        <translation>Inherent (Al eq.)</translation>
    </message>
    <message>
        <source>アルミ付加フィルタ</source>
        <translation>Added Al filter</translation>
    </message>
    <message>
        <source>銅付加フィルタ</source>
        <translation>Added Cu filter</translation>
    </message>
    <message>
        <source>Ｘ線スペクトル</source>
        <translation>X-ray spectrum</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>照射野内分布の計算</source>
        <translation>Calculate field</translation>
    </message>
    <message>
        <source>計算結果の表示</source>
        <translation>Show results</translation>
    </message>
    <message>
        <source>線量</source>
        <translation>Dose</translation>
    </message>
    <message>
        <source>空気カーマ（照射線量）</source>
        <translation>Air kerma (exposure)</translation>
    </message>
    <message>
        <source>線質</source>
        <translation>Beam</translation>
    </message>
    <message>
        <source>アルミニウム半価層</source>
        <translation>Aluminium HVL</translation>
    </message>
    <message>
        <source>ヒール効果などの検証</source>
        <translation>Heel effect and more</translation>
    </message>
    <message>
        <source>スタート</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ライブ表示</source>
        <translation>Live view</translation>
    </message>
    <message>
        <source>照射野内分布（ライブ）</source>
        <translation>Field distribution (live)</translation>
    </message>
    <message>
        <source>光子フルエンス</source>
        <translation>Photon fluence</translation>
    </message>
    <message>
        <source>分布表示項目</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>条件を Form2 へ</source>
        <translation>Copy to Form2</translation>
    </message>
    <message>
        <source>作業フォルダを開く…</source>
        <translation>Open working folder…</translation>
    </message>
    <message>
        <source>作業フォルダを表示</source>
        <translation>Show working folder</translation>
    </message>
    <message>
        <source>作業フォルダを開く</source>
        <translation>Open working folder</translation>
    </message>
    <message>
        <source>作業フォルダ:</source>
        <translation>Working folder:</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Orvane %1&lt;/h3&gt;&lt;p&gt;診断用Ｘ線管の照射野内における線量と線質の均一性（ヒール効果）を計算します。&lt;/p&gt;&lt;p&gt;&lt;b&gt;モデル&lt;/b&gt;: D. M. Tucker, G. T. Barnes, D. P. Chakraborty, &quot;Semiempirical model for generating tungsten target x-ray spectra&quot;, Med. Phys. 18 (1991) 211–218.&lt;/p&gt;&lt;p&gt;&lt;b&gt;データ&lt;/b&gt;: 減弱係数表 MUs-OV.dat は xraylib 4.0.0 の断面積（BSD 3 条項ライセンス）と NIST が無償で公開している Standard Reference Database 126（J. H. Hubbell, S. M. Seltzer, NISTIR 5632）の空気の質量エネルギー吸収係数から作成しています。&lt;/p&gt;&lt;p&gt;&lt;b&gt;検証&lt;/b&gt;: 独立した計算との比較は %2 にあります。&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Orvane %1&lt;/h3&gt;&lt;p&gt;Dose and beam quality across the field of a diagnostic X-ray tube, and how the anode heel effect changes them.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Model&lt;/b&gt;: D. M. Tucker, G. T. Barnes, D. P. Chakraborty, &quot;Semiempirical model for generating tungsten target x-ray spectra&quot;, Med. Phys. 18 (1991) 211–218.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Data&lt;/b&gt;: the attenuation table MUs-OV.dat is made from the cross sections of xraylib 4.0.0 (BSD 3-clause licence) and the mass energy-absorption coefficients of air of NIST Standard Reference Database 126 (J. H. Hubbell, S. M. Seltzer, NISTIR 5632), published free of charge by NIST.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Validation&lt;/b&gt;: the comparison with an independent calculation is in %2.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About Orvane</translation>
    </message>
    <message>
        <source>  ***  計算が終わるまで、そのままお待ちください</source>
        <translation>  ***  Please wait until the calculation has finished</translation>
    </message>
    <message>
        <source>減弱係数の表を読めませんでした:
%1

作業フォルダ
%2
に完全な「MUs-OV.dat」を置いて、Orvane を起動し直してください。</source>
        <translation>The attenuation table could not be read:
%1

Put a complete &quot;MUs-OV.dat&quot; into the working folder
%2
and start Orvane again.</translation>
    </message>
    <message>
        <source>%1

何も書き込んでいません。欄を直して、もう一度「Ｘ線スペクトル」を押してください。</source>
        <translation>%1

Nothing was written. Correct the box and press &quot;X-ray spectrum&quot; again.</translation>
    </message>
    <message>
        <source>この条件ではスペクトルを計算できません:
%1

条件を変えて、もう一度「Ｘ線スペクトル」を押してください。</source>
        <translation>No spectrum for these conditions:
%1

Change the conditions and press &quot;X-ray spectrum&quot; again.</translation>
    </message>
    <message>
        <source>計算の入力ファイルを書けませんでした:
%1

「B_SPCTL.dat」も「B2F.dat」も変わっていません。作業フォルダ
%2
に書き込めるようにして、もう一度「Ｘ線スペクトル」を押してください。</source>
        <translation>The input files of the calculation could not be written:
%1

Neither &quot;B_SPCTL.dat&quot; nor &quot;B2F.dat&quot; was changed. Make the working folder
%2
writable and press &quot;X-ray spectrum&quot; again.</translation>
    </message>
    <message>
        <source>計算エンジン「%1」が作業フォルダ
%2
にも、Orvane と同じ
%3
にも見つかりません。

Orvane を入れ直すか、%1 を作業フォルダにコピーしてから、もう一度ボタンを押してください。</source>
        <translation>The calculation engine &quot;%1&quot; was found neither in the working folder
%2
nor beside Orvane in
%3

Reinstall Orvane, or copy %1 into the working folder and press the button again.</translation>
    </message>
    <message>
        <source>「%1」を動かすターミナル（端末）のプログラムが見つかりません。

xterm を入れる（apt-get install xterm）か、次のフォルダで %1 を手で実行してください:
%2</source>
        <translation>No terminal window program was found to run &quot;%1&quot; in.

Install xterm (apt-get install xterm), or run %1 by hand in
%2</translation>
    </message>
    <message>
        <source>「%2」を動かすターミナル「%1」を起動できませんでした。

次のフォルダで %2 を手で実行してください:
%3</source>
        <translation>The terminal window &quot;%1&quot; could not be started to run &quot;%2&quot;.

Run %2 by hand in
%3</translation>
    </message>
    <message>
        <source>ファイルを保存できませんでした:
%1

ほかには何も変わっていません。</source>
        <translation>The file could not be saved:
%1

Nothing else was changed.</translation>
    </message>
    <message>
        <source>画像を PNG にできませんでした。何も保存していません。</source>
        <translation>The picture could not be made into a PNG. Nothing was saved.</translation>
    </message>
    <message>
        <source>画像を保存 (PNG)</source>
        <translation>Save picture (PNG)</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>データを書き出す (CSV)</source>
        <translation>Export data (CSV)</translation>
    </message>
    <message>
        <source>CSV ファイル (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>レポートを保存 (PDF)</source>
        <translation>Save report (PDF)</translation>
    </message>
    <message>
        <source>PDF 文書 (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>作業フォルダ
%1
を開けませんでした。</source>
        <translation>The working folder
%1
could not be opened.</translation>
    </message>
    <message>
        <source>フォルダ
%1
の減弱係数の表を読めませんでした:
%2

作業フォルダは
%3
のままです。</source>
        <translation>The attenuation table of the folder
%1
could not be read:
%2

The working folder stays
%3</translation>
    </message>
    <message>
        <source>この点のスペクトルは計算できません:
%1</source>
        <translation>No spectrum for this point:
%1</translation>
    </message>
    <message>
        <source>ビーム軸のスペクトルを読み直せませんでした:
%1

グラフはそのままです。作業フォルダ
%2
で計算をやり直してください。</source>
        <translation>The beam-axis spectrum could not be read again:
%1

The graph was left as it was. Run the calculation again in the working folder
%2</translation>
    </message>
    <message>
        <source>計算結果を読み込めませんでした:
%1

何も変わっていません。作業フォルダ:
%2</source>
        <translation>The results could not be loaded:
%1

Nothing was changed. Working folder:
%2</translation>
    </message>
    <message>
        <source>減弱係数の表を読めませんでした: %1</source>
        <translation>The attenuation table could not be read: %1</translation>
    </message>
    <message>
        <source>%1 では計算できません: %2</source>
        <translation>Not computed for %1: %2</translation>
    </message>
    <message>
        <source>作業フォルダを表示するファイルマネージャーを起動できませんでした
%1</source>
        <translation>No file manager could be started to show the working folder
%1</translation>
    </message>
    <message>
        <source>条件の画面が開いていません。</source>
        <translation>the conditions form is not open.</translation>
    </message>
    <message>
        <source>「%1」のビーム軸スペクトルのピークが %2 なので、それに対する曲線は描けません。計算をやり直してください。</source>
        <translation>the peak of the beam-axis spectrum in &quot;%1&quot; is %2, so no curve can be drawn relative to it. Run the calculation again.</translation>
    </message>
    <message>
        <source>条件の画面の条件では、この点に光子が届きません。</source>
        <translation>no photons reach this point with the conditions on the conditions form.</translation>
    </message>
    <message>
        <source>作業フォルダ
%1
はフォルダではなくファイルです。フォルダを選んでください。</source>
        <translation>The working folder
%1
is a file, not a folder. Choose a folder.</translation>
    </message>
    <message>
        <source>作業フォルダ
%1
を作れませんでした。書き込めるフォルダを選んでください。</source>
        <translation>The working folder
%1
could not be created. Choose a folder you may write in.</translation>
    </message>
    <message>
        <source>減弱係数の表
%1
を作業フォルダ
%2
にコピーできませんでした。</source>
        <translation>The attenuation table
%1
could not be copied into the working folder
%2</translation>
    </message>
    <message>
        <source>減弱係数の表がありません</source>
        <translation>no attenuation table</translation>
    </message>
    <message>
        <source>条件の画面の欄の値を取り込めませんでした: %1</source>
        <translation>The conditions form&apos;s boxes were not taken: %1</translation>
    </message>
    <message>
        <source>管球出力の校正</source>
        <translation>Tube output calibration</translation>
    </message>
    <message>
        <source>ビーム軸上で測った空気カーマ（µGy/mAs）と、測ったときの距離と条件を入れてください。ほかの条件の出力はこの 1 回の測定から計算します。</source>
        <translation>Enter the air kerma measured on the beam axis (µGy/mAs) with the distance and the conditions it was measured at. The output of every other condition is computed from this one measurement.</translation>
    </message>
    <message>
        <source>測定値がないとき: 代表値（SpekPy 2.5.3 の計算値、この管球の実測ではありません）</source>
        <translation>Without a measurement: typical figures (computed by SpekPy 2.5.3, not measured on this tube)</translation>
    </message>
    <message>
        <source>この代表値を使う</source>
        <translation>Use this typical figure</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>校正を消去…</source>
        <translation>Clear the calibration…</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>代表値の表を読めません: %1</source>
        <translation>The typical figures cannot be read: %1</translation>
    </message>
    <message>
        <source>この管球の測定値があります。代表値を使うには、先に校正を消去してください。</source>
        <translation>This tube has a measured output. To use a typical figure, clear the calibration first.</translation>
    </message>
    <message>
        <source>今の校正ファイルは使えません（保存すると置き換えます）:
%1</source>
        <translation>The present calibration file cannot be used (saving replaces it):
%1</translation>
    </message>
    <message>
        <source>代表値、実測ではありません</source>
        <translation>typical, not measured</translation>
    </message>
    <message>
        <source>校正を保存できません:
%1

何も書き込んでいません。</source>
        <translation>The calibration cannot be saved:
%1

Nothing was written.</translation>
    </message>
    <message>
        <source>管球出力の校正が変わり、空気カーマを µGy/mAs で描けなくなりました:
%1

相対値の空気カーマを描き直しました。</source>
        <translation>The tube output calibration has changed, and the air kerma can no longer be drawn in µGy/mAs:
%1

The relative air kerma has been drawn instead.</translation>
    </message>
    <message>
        <source>%1

このまま保存しますか。</source>
        <translation>%1

Save it all the same?</translation>
    </message>
    <message>
        <source>校正を保存できませんでした:
%1</source>
        <translation>The calibration could not be saved:
%1</translation>
    </message>
    <message>
        <source>作業フォルダの校正「%1」を消去します。出力（µGy/mAs）はどこにも表示されなくなります。よろしいですか。</source>
        <translation>This clears the working folder&apos;s calibration &quot;%1&quot;. No output in µGy/mAs will be shown anywhere. Clear it?</translation>
    </message>
    <message>
        <source>校正「%1」を消去できませんでした。作業フォルダに書き込めるか確かめてください。</source>
        <translation>The calibration &quot;%1&quot; could not be cleared. Check that you may write in the working folder.</translation>
    </message>
    <message>
        <source>管球出力の校正…</source>
        <translation>Tube output calibration…</translation>
    </message>
    <message>
        <source>代表値の表 %1 が見つかりません</source>
        <translation>The typical figures %1 were not found</translation>
    </message>
    <message>
        <source>線質表</source>
        <translation>Beam quality table</translation>
    </message>
    <message>
        <source>CSV に書き出す...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>線質表を計算できません: %1</source>
        <translation>The beam quality table cannot be computed: %1</translation>
    </message>
    <message>
        <source>管電圧 (kV)</source>
        <translation>Tube voltage (kV)</translation>
    </message>
    <message>
        <source>HVL2 (mm Al)</source>
        <translation>HVL2 (mm Al)</translation>
    </message>
    <message>
        <source>均等度 HVL1/HVL2</source>
        <translation>Homogeneity HVL1/HVL2</translation>
    </message>
    <message>
        <source>空気カーマ比 陽極側/陰極側 (±15 cm)</source>
        <translation>Air kerma, anode/cathode side (±15 cm)</translation>
    </message>
    <message>
        <source>HVL1 (mm Al)</source>
        <translation>HVL1 (mm Al)</translation>
    </message>
    <message>
        <source>平均エネルギー (keV)</source>
        <translation>Mean energy (keV)</translation>
    </message>
    <message>
        <source>出力 (µGy/mAs, 100 cm)</source>
        <translation>Output (µGy/mAs, 100 cm)</translation>
    </message>
    <message>
        <source>校正なし</source>
        <translation>not calibrated</translation>
    </message>
    <message>
        <source>空気カーマを µGy/mAs で描けません:
%1</source>
        <translation>Air kerma cannot be drawn in µGy/mAs:
%1</translation>
    </message>
    <message>
        <source>空気カーマ (µGy/mAs)</source>
        <translation>Air kerma (µGy/mAs)</translation>
    </message>
    <message>
        <source>計算結果が読み込まれていません</source>
        <translation>no results are loaded</translation>
    </message>
    <message>
        <source>µGy/mAs（100 cm）
代表値、実測では
ありません</source>
        <translation>µGy/mAs (100 cm)
typical, not
measured</translation>
    </message>
    <message>
        <source>µGy/mAs（100 cm）</source>
        <translation>µGy/mAs (100 cm)</translation>
    </message>
    <message>
        <source>入射空気カーマは出せません: %1</source>
        <translation>No incident air kerma: %1</translation>
    </message>
    <message>
        <source>入射空気カーマ: 中心 %1,  x = −15 cm %2,  x = +15 cm %3</source>
        <translation>Incident air kerma: centre %1,  x = −15 cm %2,  x = +15 cm %3</translation>
    </message>
    <message>
        <source>焦点-表面間距離</source>
        <translation>Focus-surface distance</translation>
    </message>
    <message>
        <source>（後方散乱なし）</source>
        <translation>(no backscatter)</translation>
    </message>
    <message>
        <source>%1 に「%2」と入っていますが、この欄は %3 mm までです。%4 mm のままにします。</source>
        <translation>%1 holds &quot;%2&quot;: this box takes up to %3 mm; it keeps %4 mm.</translation>
    </message>
    <message>
        <source>陰極</source>
        <translation>cathode</translation>
    </message>
    <message>
        <source>陽極</source>
        <translation>anode</translation>
    </message>
    <message>
        <source>ピン留め</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>ピン解除</source>
        <translation>Unpin</translation>
    </message>
    <message>
        <source>陽極-陰極軸上のプロファイル（y = 0）: 左が陰極、右が陽極</source>
        <translation>Profile on the anode-cathode axis (y = 0): cathode left, anode right</translation>
    </message>
    <message>
        <source>軸を横切るプロファイル（x = 0）</source>
        <translation>Profile across the axis (x = 0)</translation>
    </message>
    <message>
        <source>%（半価層: 相対）</source>
        <translation>%  (HVL: relative)</translation>
    </message>
    <message>
        <source>ビーム軸の半価層: %1 mm Al
x = -15 cm の%2: %3、x = +15 cm: %4
比 (+15)/(-15): %5&#x3000;モデル: %6</source>
        <translation>Beam-axis HVL: %1 mm Al
%2 at x = -15 cm: %3,  at x = +15 cm: %4
ratio (+15)/(-15): %5   model: %6</translation>
    </message>
    <message>
        <source>QA 測定とあてはめ…</source>
        <translation>QA measurements and fit...</translation>
    </message>
    <message>
        <source>%1 に数の行がありません。</source>
        <translation>%1 holds no row of numbers.</translation>
    </message>
    <message>
        <source>%1 を開けません: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message>
        <source>CSV (*.csv *.txt *.tsv);;すべてのファイル (*)</source>
        <translation>CSV (*.csv *.txt *.tsv);;All files (*)</translation>
    </message>
    <message>
        <source>CSV を読み込む</source>
        <translation>Import CSV</translation>
    </message>
    <message>
        <source>CSV を読み込む…</source>
        <translation>Import CSV...</translation>
    </message>
    <message>
        <source>HVL1 mm Al</source>
        <translation>HVL1 mm Al</translation>
    </message>
    <message>
        <source>HVL1</source>
        <translation>HVL1</translation>
    </message>
    <message>
        <source>QA 測定とあてはめ</source>
        <translation>QA measurements and fit</translation>
    </message>
    <message>
        <source>
出力の校正係数 %1（出力 %2 件のばらつき %3 %）</source>
        <translation>
output scale %1 (spread of the %2 outputs %3 %)</translation>
    </message>
    <message>
        <source>あてはめたモデル</source>
        <translation>fitted model</translation>
    </message>
    <message>
        <source>あてはめた管球を使う</source>
        <translation>Use the fitted tube</translation>
    </message>
    <message>
        <source>あてはめられません:
%1</source>
        <translation>The tube cannot be fitted:
%1</translation>
    </message>
    <message>
        <source>あてはめる</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>あてはめる測定がありません。</source>
        <translation>There are no measurements to fit.</translation>
    </message>
    <message>
        <source>スペクトルモデル %1であてはめました。</source>
        <translation>Fitted with the spectrum model %1.</translation>
    </message>
    <message>
        <source>クリップボード</source>
        <translation>clipboard</translation>
    </message>
    <message>
        <source>ヒール効果</source>
        <translation>Heel profile</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>不確かさ %</source>
        <translation>Uncertainty %</translation>
    </message>
    <message>
        <source>中心で正規化済み</source>
        <translation>Normalised to the centre</translation>
    </message>
    <message>
        <source>今の測定ファイルは使えません（保存すると置き換えます）:
%1</source>
        <translation>The measurements file cannot be used (saving replaces it):
%1</translation>
    </message>
    <message>
        <source>付加 Al mm</source>
        <translation>Added Al mm</translation>
    </message>
    <message>
        <source>位置 cm（陽極側が正）</source>
        <translation>Position cm (anode side positive)</translation>
    </message>
    <message>
        <source>入力どおりのモデル</source>
        <translation>model as typed</translation>
    </message>
    <message>
        <source>出力 µGy/mAs</source>
        <translation>Output µGy/mAs</translation>
    </message>
    <message>
        <source>出力</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>受け付けられない測定があります:
%1

何も書き込んでいません。</source>
        <translation>A measurement is refused:
%1

Nothing was written.</translation>
    </message>
    <message>
        <source>各点の不確かさ %</source>
        <translation>Uncertainty of each point %</translation>
    </message>
    <message>
        <source>校正を保存できませんでした:
%1

条件はそのままです。</source>
        <translation>The calibration could not be saved:
%1

The conditions are as they were.</translation>
    </message>
    <message>
        <source>残差</source>
        <translation>residual</translation>
    </message>
    <message>
        <source>減弱係数の表を読めないので、あてはめられません:
%1</source>
        <translation>The attenuation table cannot be read, so nothing can be fitted:
%1</translation>
    </message>
    <message>
        <source>測定</source>
        <translation>measured</translation>
    </message>
    <message>
        <source>測定を保存</source>
        <translation>Save measurements</translation>
    </message>
    <message>
        <source>測定を保存できませんでした:
%1</source>
        <translation>The measurements could not be saved:
%1</translation>
    </message>
    <message>
        <source>測定器</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>測定日</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>焦点からの距離 cm</source>
        <translation>Distance from the focus cm</translation>
    </message>
    <message>
        <source>相対空気カーマ</source>
        <translation>Relative air kerma</translation>
    </message>
    <message>
        <source>管電圧 kV</source>
        <translation>kV</translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>貼り付けられません:
%1

表はそのままです。</source>
        <translation>Cannot paste:
%1

The table is as it was.</translation>
    </message>
    <message>
        <source>スペクトルモデル</source>
        <translation>Spectrum model</translation>
    </message>
    <message>
        <source>スペクトルモデルを切り替えられませんでした:
%1</source>
        <translation>The spectrum model could not be switched:
%1</translation>
    </message>
    <message>
        <source>スペクトルモデルを %1 にしました。「Ｘ線スペクトル」を押してから計算し直してください。これまでの計算結果は前のモデルのものです。</source>
        <translation>The spectrum model is now %1. Press &quot;X-ray spectrum&quot;, then calculate again: the results so far belong to the model chosen before.</translation>
    </message>
    <message>
        <source>作業フォルダのスペクトルモデルの選択を読めませんでした:
%1

「表示(&amp;V)」&gt;「スペクトルモデル」で選び直してください。何も書き込んでいません。</source>
        <translation>The working folder&apos;s choice of spectrum model could not be read:
%1

Choose it again in &quot;View&quot; &gt; &quot;Spectrum model&quot;. Nothing was written.</translation>
    </message>
    <message>
        <source>    モデル: %1</source>
        <translation>    model: %1</translation>
    </message>
    <message>
        <source>スペクトルモデル: %1</source>
        <translation>Spectrum model: %1</translation>
    </message>
    <message>
        <source>距離 cm</source>
        <translation>Distance cm</translation>
    </message>
    <message>
        <source>計算結果のスペクトルモデル: %1</source>
        <translation>Spectrum model of the results: %1</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;スペクトルモデル&lt;/b&gt;: tucker（既定）は Tucker らの半経験式を公表どおりに再現します。nist は制動放射の形を Seltzer–Berger の断面積（At. Data Nucl. Data Tables 35 (1986) 345）に、電子のエネルギー損失の式を NIST ESTAR のタングステンの阻止能に、電子の発生深さを指数分布に置き換え、K 特性線を K 吸収端より上の制動放射から作り（Poludniowski, Evans, Med. Phys. 34 (2007) 2164）、管電圧に対して連続です。測定されたビームによく合い、一度の校正で管電圧を通した出力をよく表します（作業フォルダごとに「表示(&amp;amp;V)」&gt;「スペクトルモデル」で選びます）。&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Spectrum model&lt;/b&gt;: tucker (the default) reproduces Tucker&apos;s published semi-empirical model exactly. nist replaces its bremsstrahlung shape by the Seltzer-Berger cross-section of tungsten (At. Data Nucl. Data Tables 35 (1986) 345), its energy-loss fit by tungsten&apos;s stopping power from NIST ESTAR and its single production depth by an exponential spread of depths, makes its K lines from the bremsstrahlung above the K edge (Poludniowski, Evans, Med. Phys. 34 (2007) 2164) and is continuous in tube voltage. It matches measured beams better, and one calibration carries across tube voltage (chosen per working folder in &quot;View&quot; &gt; &quot;Spectrum model&quot;).&lt;/p&gt;</translation>
    </message>
    <message>
        <source>出力 (µGy/mAs, 100 cm)（代表値、実測ではありません）</source>
        <translation>Output (µGy/mAs, 100 cm) (typical, not measured)</translation>
    </message>
    <message>
        <source>診断Ｘ線の照射野内における
線量，線質の均一性を調べます</source>
        <translation>Uniformity of dose and
quality in an X-ray field</translation>
    </message>
    <message>
        <source>幾何学的配置は右模式図に
示すとおりです</source>
        <translation>Geometry: see the
drawing at right</translation>
    </message>
    <message>
        <source>ただし
絞り機構内の反射ミラーは
考慮していません</source>
        <translation>Note:
The collimator mirror
is not modelled</translation>
    </message>
    <message>
        <source>ここに示されたＸ線照射野内の線量・線質分布は、あくまで
近似Ｘ線スペクトルを用いた理論計算によるものです。</source>
        <translation>The dose and quality distributions shown here are only
a theoretical calculation with an approximate spectrum.</translation>
    </message>
    <message>
        <source>実際には、絞り機構からの散乱線、光反射ミラーの材質・厚さ
・方向などにより、分布は変わってきます。</source>
        <translation>In practice, scatter from the collimator and the mirror&apos;s
material, thickness and angle change the distribution.</translation>
    </message>
    <message>
        <source>条件の固有ろ過を %1 mm Al、ターゲット角度を %2° にします。
作業フォルダの管球出力の校正を、あてはめた値（QA 測定 %3）で置き換えます。
よろしいですか。</source>
        <translation>The conditions&apos; inherent filtration becomes %1 mm Al and the target angle %2°.
The working folder&apos;s tube output calibration is replaced by the fitted one (QA measurements of %3).
Proceed?</translation>
    </message>
    <message>
        <source>条件の固有ろ過を %1 mm Al、ターゲット角度を %2° にします。
よろしいですか。</source>
        <translation>The conditions&apos; inherent filtration becomes %1 mm Al and the target angle %2°.
Proceed?</translation>
    </message>
    <message>
        <source>入射空気カーマ: 中心 %1,  x = −15 cm %2,  x = +15 cm %3（代表値、実測ではありません）</source>
        <translation>Incident air kerma: centre %1,  x = −15 cm %2,  x = +15 cm %3 (typical, not measured)</translation>
    </message>
    <message>
        <source>別の条件: %1</source>
        <translation>other conditions: %1</translation>
    </message>
    <message>
        <source>100 cm での 30 x 30 cm の照射野の相対エネルギーフルエンス（1.0 = 照射野の中心）</source>
        <translation>Relative energy fluence over the 30 x 30 cm field at 100 cm (1.0 = beam centre)</translation>
    </message>
    <message>
        <source>100 cm での 30 x 30 cm の照射野の相対空気カーマ（1.0 = 照射野の中心）</source>
        <translation>Relative air kerma over the 30 x 30 cm field at 100 cm (1.0 = beam centre)</translation>
    </message>
    <message>
        <source>100 cm での 30 x 30 cm の照射野の相対アルミニウム半価層（1.0 = 照射野の中心）</source>
        <translation>Relative aluminium half-value layer over the 30 x 30 cm field at 100 cm (1.0 = beam centre)</translation>
    </message>
    <message>
        <source>Orvane レポート: X 線照射野の線量と線質</source>
        <translation>Orvane report: dose and beam quality across the X-ray field</translation>
    </message>
    <message>
        <source>日付: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>条件: %1</source>
        <translation>Conditions: %1</translation>
    </message>
    <message>
        <source>ビーム軸の半価層: %1 mm Al</source>
        <translation>Beam-axis HVL: %1 mm Al</translation>
    </message>
    <message>
        <source>陰極側  X = -15 cm</source>
        <translation>cathode side  X = -15 cm</translation>
    </message>
    <message>
        <source>X = +15 cm  陽極側</source>
        <translation>X = +15 cm  anode side</translation>
    </message>
    <message>
        <source>陽極-陰極軸に沿ったヒール効果（Y = 0）</source>
        <translation>Heel effect along the anode-cathode axis (Y = 0)</translation>
    </message>
    <message>
        <source>相対空気カーマ</source>
        <comment>the heel table&apos;s column</comment>
        <translation>air kerma (rel.)</translation>
    </message>
    <message>
        <source>半価層（mm Al）</source>
        <translation>HVL (mm Al)</translation>
    </message>
    <message>
        <source>照射野内の最小と最大</source>
        <translation>Smallest and largest over the field</translation>
    </message>
    <message>
        <source>空気カーマ 最小 %1（X = %2 mm, Y = %3 mm）</source>
        <translation>air kerma min %1 at X = %2 mm, Y = %3 mm</translation>
    </message>
    <message>
        <source>空気カーマ 最大 %1（X = %2 mm, Y = %3 mm）</source>
        <translation>air kerma max %1 at X = %2 mm, Y = %3 mm</translation>
    </message>
    <message>
        <source>半価層 最小 %1 mm Al（X = %2 mm, Y = %3 mm）</source>
        <translation>HVL min %1 mm Al at X = %2 mm, Y = %3 mm</translation>
    </message>
    <message>
        <source>半価層 最大 %1 mm Al（X = %2 mm, Y = %3 mm）</source>
        <translation>HVL max %1 mm Al at X = %2 mm, Y = %3 mm</translation>
    </message>
    <message>
        <source>管球出力</source>
        <translation>Tube output</translation>
    </message>
    <message>
        <source>校正なし: 図と表の値はすべてビーム中心に対する相対値です。</source>
        <translation>Not calibrated: every figure is relative to the beam centre.</translation>
    </message>
    <message>
        <source>ビーム軸上 100 cm で %1 µGy/mAs（代表値、実測ではありません）</source>
        <translation>%1 µGy/mAs at 100 cm on the beam axis (typical, not measured)</translation>
    </message>
    <message>
        <source>ビーム軸上 100 cm で %1 µGy/mAs</source>
        <translation>%1 µGy/mAs at 100 cm on the beam axis</translation>
    </message>
    <message>
        <source>校正: %1</source>
        <translation>Calibration: %1</translation>
    </message>
    <message>
        <source>陽極-陰極軸上の空気カーマ（1.0 = 照射野の中心）</source>
        <translation>Air kerma on the anode-cathode axis (1.0 = beam centre)</translation>
    </message>
    <message>
        <source>陽極-陰極軸上の半価層（1.0 = 照射野の中心）</source>
        <translation>HVL on the anode-cathode axis (1.0 = beam centre)</translation>
    </message>
    <message>
        <source>ビーム軸のピークに対する光子フルエンス: ビーム軸（赤）、クリックした点（青。紫は別の条件）</source>
        <translation>Photon fluence relative to the beam-axis peak: beam axis (red), clicked points (blue; violet: other conditions)</translation>
    </message>
    <message>
        <source>グラフの点のスペクトル:</source>
        <translation>Point spectra on the graph:</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>ほかに %1 点</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>X = %1 mm, Y = %2 mm（紫）、別の条件:</source>
        <translation>X = %1 mm, Y = %2 mm (violet), other conditions:</translation>
    </message>
    <message>
        <source>モデル: Tucker ら (1991) のタングステンターゲットの半経験的な制動放射と K 線。ターゲット内の電子の深さは直線で、各点への経路に沿ったろ過。アルミニウムの半価層は空気カーマから求めています。どこまで信頼できるか（SpekPy 2.5.3 との比較）: %1</source>
        <translation>Model: Tucker et al. (1991) semi-empirical bremsstrahlung and K lines of a tungsten target, straight-line electron depths in the target, filtration along the path to each point; HVL in aluminium from air kerma. How far it can be trusted, compared with SpekPy 2.5.3: %1</translation>
    </message>
    <message>
        <source>Orvane レポート</source>
        <translation>Orvane report</translation>
    </message>
    <message>
        <source>分布画像と凡例(&amp;D)...</source>
        <translation>&amp;Distribution image and legend...</translation>
    </message>
    <message>
        <source>プロファイル(&amp;P)...</source>
        <translation>&amp;Profile...</translation>
    </message>
    <message>
        <source>スペクトルのグラフ(&amp;G)...</source>
        <translation>Spectrum &amp;graph...</translation>
    </message>
    <message>
        <source>フォーム全体(&amp;W)...</source>
        <translation>&amp;Whole form...</translation>
    </message>
    <message>
        <source>   %1によるＸ線スペクトル</source>
        <translation>   X-ray spectrum by %1</translation>
    </message>
    <message>
        <source>前のモデルの値: %1</source>
        <translation>Earlier model&apos;s figures: %1</translation>
    </message>
    <message>
        <source>constant</source>
        <translation>potential</translation>
    </message>
</context>
</TS>
