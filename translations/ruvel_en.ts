<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CommandLine</name>
    <message>
        <source>画面の言語: ja (日本語) または en (英語)</source>
        <translation>Window language: ja (Japanese) or en (English)</translation>
    </message>
    <message>
        <source>開く画像</source>
        <translation>Picture to open</translation>
    </message>
</context>
<context>
    <name>DocumentFile</name>
    <message>
        <source>ドキュメントの画像を作れませんでした。</source>
        <translation>The document&apos;s pictures could not be made.</translation>
    </message>
    <message>
        <source>ファイルを開けませんでした。
%1</source>
        <translation>The file could not be opened.
%1</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます。</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>ファイルが壊れているか、OpenRaster ファイルではありません。</source>
        <translation>The file is damaged or is not an OpenRaster file.</translation>
    </message>
    <message>
        <source>OpenRaster ファイルではありません。</source>
        <translation>It is not an OpenRaster file.</translation>
    </message>
    <message>
        <source>統合画像（mergedimage.png）を読み込めませんでした。</source>
        <translation>The merged image (mergedimage.png) could not be read.</translation>
    </message>
    <message>
        <source>ドキュメントのデータを読み込めませんでした。</source>
        <translation>The document&apos;s data could not be read.</translation>
    </message>
    <message>
        <source>レイヤーの一覧（stack.xml）が壊れています。</source>
        <translation>The layer list (stack.xml) is damaged.</translation>
    </message>
    <message>
        <source>レイヤーの一覧とドキュメントの大きさが一致しません。</source>
        <translation>The layer list and the document differ in size.</translation>
    </message>
    <message>
        <source>下絵のレイヤーを読み込めませんでした。</source>
        <translation>The picture layer could not be read.</translation>
    </message>
    <message>
        <source>下絵のレイヤーの大きさが一致しません。</source>
        <translation>The picture layer has the wrong size.</translation>
    </message>
    <message>
        <source>始点終点のレイヤーを読み込めませんでした。</source>
        <translation>The marks layer could not be read.</translation>
    </message>
    <message>
        <source>ドキュメントのデータが壊れています（%1）。</source>
        <translation>The document&apos;s data is damaged (%1).</translation>
    </message>
    <message>
        <source>ドキュメントのデータが読めません（%1）。</source>
        <translation>The document&apos;s data cannot be read (%1).</translation>
    </message>
    <message>
        <source>新しい版の ruvel で保存されたドキュメントです（形式 %1、この版は %2 まで）。</source>
        <translation>The document was saved by a newer ruvel (format %1; this version reads up to %2).</translation>
    </message>
    <message>
        <source>ドキュメントの形式番号が正しくありません（%1）。</source>
        <translation>The document&apos;s format number is wrong (%1).</translation>
    </message>
    <message>
        <source>線の三角形の数が一致しません。</source>
        <translation>The strokes&apos; triangle count does not match.</translation>
    </message>
    <message>
        <source>線の座標が範囲外です（%1 番目の三角形）。</source>
        <translation>A stroke coordinate is out of range (triangle %1).</translation>
    </message>
    <message>
        <source>ドキュメントを保存できませんでした。
%1</source>
        <translation>The document could not be saved.
%1</translation>
    </message>
    <message>
        <source>通常のファイルではありません。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>メモリが足りません。</source>
        <translation>There is not enough memory.</translation>
    </message>
    <message>
        <source>統合画像が大きすぎます（%1 × %2）。</source>
        <translation>The merged image is too large (%1 × %2).</translation>
    </message>
    <message>
        <source>ドキュメントのデータが大きすぎます。</source>
        <translation>The document&apos;s data is too large.</translation>
    </message>
    <message>
        <source>ドキュメントの大きさが正しくありません（%1 × %2）。</source>
        <translation>The document&apos;s size is wrong (%1 × %2).</translation>
    </message>
    <message>
        <source>下絵の大きさが正しくありません。</source>
        <translation>The picture&apos;s size is wrong.</translation>
    </message>
    <message>
        <source>始点終点の大きさが下絵と一致しません。</source>
        <translation>The marks differ in size from the picture.</translation>
    </message>
    <message>
        <source>始点終点の画素が正しくありません。</source>
        <translation>The marks hold a value that is no mark.</translation>
    </message>
    <message>
        <source>線の数が一致しません。</source>
        <translation>The number of strokes does not match.</translation>
    </message>
    <message>
        <source>線の形が壊れています。</source>
        <translation>A stroke&apos;s shape is damaged.</translation>
    </message>
    <message>
        <source>線の三角形が足りません。</source>
        <translation>A stroke is missing triangles.</translation>
    </message>
    <message>
        <source>中心点または表示の値が範囲外です。</source>
        <translation>The centre or the view is out of range.</translation>
    </message>
    <message>
        <source>効果の値が範囲外です。</source>
        <translation>An effect&apos;s value is out of range.</translation>
    </message>
    <message>
        <source>パラメータの値が範囲外です。</source>
        <translation>A parameter&apos;s value is out of range.</translation>
    </message>
</context>
<context>
    <name>FormAuto</name>
    <message>
        <source>ruvel自動描画パラメータ</source>
        <translation>ruvel automatic drawing parameters</translation>
    </message>
    <message>
        <source>間隔</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>間隔揺らぎ</source>
        <translation>Step spread</translation>
    </message>
    <message>
        <source>始点揺らぎ</source>
        <translation>Start spread</translation>
    </message>
    <message>
        <source>終点揺らぎ</source>
        <translation>End spread</translation>
    </message>
    <message>
        <source>度</source>
        <translation>deg</translation>
    </message>
    <message>
        <source>画素</source>
        <translation>px</translation>
    </message>
    <message>
        <source>始点描画</source>
        <translation>Start marks</translation>
    </message>
    <message>
        <source>終点描画</source>
        <translation>End marks</translation>
    </message>
    <message>
        <source>消しごむ</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>集中線描画</source>
        <translation>Draw lines</translation>
    </message>
    <message>
        <source>集中線全削除</source>
        <translation>Delete all lines</translation>
    </message>
    <message>
        <source>始点終点全消去</source>
        <translation>Clear all marks</translation>
    </message>
    <message>
        <source>グレースケール始点終点変換</source>
        <translation>Convert grey marks</translation>
    </message>
    <message>
        <source>中心点&#x3000;30%(190未満)</source>
        <translation>Centre 30% (below 190)</translation>
    </message>
    <message>
        <source>始点&#x3000;&#x3000;20%(216未満)</source>
        <translation>Start  20% (below 216)</translation>
    </message>
    <message>
        <source>終点&#x3000;&#x3000;10%(242未満)</source>
        <translation>End    10% (below 242)</translation>
    </message>
</context>
<context>
    <name>FormEffect</name>
    <message>
        <source>中心 X</source>
        <translation>Centre X</translation>
    </message>
    <message>
        <source>中心 Y</source>
        <translation>Centre Y</translation>
    </message>
    <message>
        <source>楕円の横半径</source>
        <translation>Ellipse radius X</translation>
    </message>
    <message>
        <source>楕円の縦半径</source>
        <translation>Ellipse radius Y</translation>
    </message>
    <message>
        <source>楕円の回転</source>
        <translation>Ellipse rotation</translation>
    </message>
    <message>
        <source>枠の長さ</source>
        <translation>Guide length</translation>
    </message>
    <message>
        <source>枠の幅</source>
        <translation>Guide breadth</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>本数</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>範囲の始め</source>
        <translation>Arc from</translation>
    </message>
    <message>
        <source>範囲の終わり</source>
        <translation>Arc to</translation>
    </message>
    <message>
        <source>間隔の揺らぎ</source>
        <translation>Spacing jitter</translation>
    </message>
    <message>
        <source>太さ</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>太さの揺らぎ</source>
        <translation>Width jitter</translation>
    </message>
    <message>
        <source>始点の揺らぎ</source>
        <translation>Start jitter</translation>
    </message>
    <message>
        <source>束の本数</source>
        <translation>Bundle size</translation>
    </message>
    <message>
        <source>束の詰まり</source>
        <translation>Bundle tightness</translation>
    </message>
    <message>
        <source>外端の細り</source>
        <translation>Outer taper</translation>
    </message>
    <message>
        <source>エフェクト</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>エフェクトウィンドウ(&amp;E)</source>
        <translation>&amp;Effect Window</translation>
    </message>
    <message>
        <source>集中線</source>
        <translation>Focus lines</translation>
    </message>
    <message>
        <source>流線</source>
        <translation>Speed lines</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>別の乱数</source>
        <translation>New random seed</translation>
    </message>
    <message>
        <source>乱数の種</source>
        <translation>Seed</translation>
    </message>
    <message>
        <source>切り抜き</source>
        <translation>Clip</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>矩形をドラッグ</source>
        <translation>Drag a rectangle</translation>
    </message>
    <message>
        <source>パネルに合わせる</source>
        <translation>Fit to panel</translation>
    </message>
    <message>
        <source>多角形</source>
        <translation>Polygon</translation>
    </message>
    <message>
        <source>プリセット</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>読み込み...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>書き出し...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>プリセット名</source>
        <translation>Preset name</translation>
    </message>
    <message>
        <source>現在のエフェクトを保存</source>
        <translation>Save the current effect</translation>
    </message>
    <message>
        <source>この値は使えません。</source>
        <translation>This value cannot be used.</translation>
    </message>
    <message>
        <source>%1 から %2 までの整数</source>
        <translation>a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>%1 から %2 まで</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>切り抜く矩形を画像の上でドラッグしてください。</source>
        <translation>Drag the clip rectangle on the picture.</translation>
    </message>
    <message>
        <source>パネルの内側を画像の上でクリックしてください。</source>
        <translation>Click inside the panel on the picture.</translation>
    </message>
    <message>
        <source>多角形の角を画像の上でクリックしてください。Enter か最後の角をもう一度クリックすると完了です。</source>
        <translation>Click the polygon&apos;s corners on the picture. Enter, or a second click on the last corner, ends it.</translation>
    </message>
    <message>
        <source>%1（組み込み）</source>
        <translation>%1 (built-in)</translation>
    </message>
    <message>
        <source>%1（破損: %2）</source>
        <translation>%1 (damaged: %2)</translation>
    </message>
    <message>
        <source>プリセット「%1」は壊れています: %2</source>
        <translation>The preset %1 is damaged: %2</translation>
    </message>
    <message>
        <source>プリセット「%1」はすでにあります。置き換えますか？</source>
        <translation>A preset named %1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>プリセット名は 1 から 100 文字で、/ や \ を含まず、. で始まらない名前にしてください。</source>
        <translation>A preset name has 1 to 100 characters, no / or \, and does not start with a dot.</translation>
    </message>
    <message>
        <source>プリセットを保存できませんでした。
%1</source>
        <translation>The preset could not be saved.
%1</translation>
    </message>
    <message>
        <source>プリセットを削除できませんでした。
%1</source>
        <translation>The preset could not be deleted.
%1</translation>
    </message>
    <message>
        <source>プリセットを読み込めませんでした。
%1</source>
        <translation>The preset could not be imported.
%1</translation>
    </message>
    <message>
        <source>プリセットを書き出せませんでした。
%1</source>
        <translation>The preset could not be exported.
%1</translation>
    </message>
    <message>
        <source>プリセット「%1」を削除しますか？</source>
        <translation>Delete the preset %1?</translation>
    </message>
</context>
<context>
    <name>FormMain</name>
    <message>
        <source>座標</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>名前をつけて保存(&amp;A)</source>
        <translation>Save &amp;As</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>パラメータ保存</source>
        <translation>Save Parameters</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;V)</source>
        <translation>&amp;Version</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>原点設定(&amp;O)</source>
        <translation>Set &amp;Origin</translation>
    </message>
    <message>
        <source>すべて消去(&amp;C)</source>
        <translation>&amp;Clear All</translation>
    </message>
    <message>
        <source>線を１本消去(&amp;B)</source>
        <translation>Take &amp;Back One Line</translation>
    </message>
    <message>
        <source>消した線の復活(&amp;F)</source>
        <translation>Restore a Taken-back Line (&amp;F)</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>再描画(&amp;R)</source>
        <translation>&amp;Redraw</translation>
    </message>
    <message>
        <source>自動調節(&amp;A)</source>
        <translation>&amp;Automatic Fit</translation>
    </message>
    <message>
        <source>1/%1倍(&amp;%1)</source>
        <translation>1/%1 Size (&amp;%1)</translation>
    </message>
    <message>
        <source>%1倍</source>
        <translation>%1x Size</translation>
    </message>
    <message>
        <source>パラメータウィンドウ(&amp;W)</source>
        <translation>Parameter &amp;Window</translation>
    </message>
    <message>
        <source>ファイルを開けませんでした。
%1</source>
        <translation>The file could not be opened.
%1</translation>
    </message>
    <message>
        <source>クリップボードの画像を読み込めませんでした。</source>
        <translation>The picture on the clipboard could not be read.</translation>
    </message>
    <message>
        <source>クリップボードの画像</source>
        <translation>The picture on the clipboard</translation>
    </message>
    <message>
        <source>画像が大きすぎるため編集できません（幅と高さの和は %1 画素まで）。
%2</source>
        <translation>The picture is too large to edit (width and height may add up to %1 pixels at most).
%2</translation>
    </message>
    <message>
        <source>セーブに失敗しました。</source>
        <translation>Saving failed.</translation>
    </message>
    <message>
        <source>%1への変更を保存しますか？</source>
        <translation>Save the changes to %1?</translation>
    </message>
    <message>
        <source>パラメータを保存できませんでした。
%1</source>
        <translation>The parameters could not be saved.
%1</translation>
    </message>
    <message>
        <source> 〔クリップボード〕</source>
        <translation> [clipboard]</translation>
    </message>
    <message>
        <source>%1
上書きしますか？</source>
        <translation>%1
Replace it?</translation>
    </message>
    <message>
        <source>%1 に保存しました</source>
        <translation>Saved to %1</translation>
    </message>
    <message>
        <source>クリップボードにコピーしました</source>
        <translation>Copied to the clipboard</translation>
    </message>
    <message>
        <source>中心点の印があいまいです：%1 個の離れた領域（最大 %2 画素）</source>
        <translation>ambiguous centre mark: %1 separate regions, the largest %2 pixels</translation>
    </message>
    <message>
        <source>パラメータを保存しました: %1</source>
        <translation>Parameters saved: %1</translation>
    </message>
    <message>
        <source>ドキュメントを開く</source>
        <translation>Open Document</translation>
    </message>
    <message>
        <source>ドキュメントを保存</source>
        <translation>Save Document</translation>
    </message>
    <message>
        <source>最近使ったファイル</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>（なし）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>メモリが足りません。
%1</source>
        <translation>There is not enough memory.
%1</translation>
    </message>
    <message>
        <source>メモリが足りません。</source>
        <translation>There is not enough memory.</translation>
    </message>
    <message>
        <source>前回は正常に終了しませんでした。作業を復元しますか？</source>
        <translation>ruvel did not end normally last time. Restore the work?</translation>
    </message>
    <message>
        <source>復元用のファイルが通常のファイルでないか大きすぎるため、開かずに %1 へ移しました。</source>
        <translation>A recovery file was not a regular file or was too large; it was moved, unopened, to %1.</translation>
    </message>
    <message>
        <source>（復元・未保存）</source>
        <translation> (restored, unsaved)</translation>
    </message>
</context>
<context>
    <name>FormParam</name>
    <message>
        <source>ruvel パラメータ</source>
        <translation>ruvel parameters</translation>
    </message>
    <message>
        <source>枠描画</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>線をパネルで切る</source>
        <translation>Cut at panel</translation>
    </message>
    <message>
        <source>角度指定</source>
        <translation>By angle</translation>
    </message>
    <message>
        <source>画素指定</source>
        <translation>In pixels</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>度</source>
        <translation>deg</translation>
    </message>
    <message>
        <source>揺らぎ</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>画素</source>
        <translation>px</translation>
    </message>
    <message>
        <source>オフセット</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>集中線</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>平行線</source>
        <translation>Parallel</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Erase</translation>
    </message>
    <message>
        <source>エフェクト</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>くさび型</source>
        <translation>Wedge</translation>
    </message>
    <message>
        <source>菱形</source>
        <translation>Diamond</translation>
    </message>
    <message>
        <source>始点のみ指定</source>
        <translation>Start only</translation>
    </message>
    <message>
        <source>始点と終点</source>
        <translation>Start, end</translation>
    </message>
    <message>
        <source>終点と始点</source>
        <translation>End, start</translation>
    </message>
    <message>
        <source>自動利用</source>
        <translation>Use marks</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Pos</translation>
    </message>
    <message>
        <source>太さ</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>形状</source>
        <translation>Knee</translation>
    </message>
</context>
<context>
    <name>FormVersion</name>
    <message>
        <source>バージョン情報</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>バージョン %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>集中線・平行線描画ツール</source>
        <translation>Concentration and speed line tool</translation>
    </message>
</context>
<context>
    <name>PngSieve</name>
    <message>
        <source>PNG ファイルを読めません。</source>
        <translation>The PNG file cannot be read.</translation>
    </message>
    <message>
        <source>PNG ファイルの見出しが壊れています。</source>
        <translation>The PNG file&apos;s header is damaged.</translation>
    </message>
    <message>
        <source>PNG ファイルのチャンクが多すぎます。</source>
        <translation>The PNG file has too many chunks.</translation>
    </message>
</context>
<context>
    <name>PictureImport</name>
    <message>
        <source>BMP ファイルとして読めません。</source>
        <translation>It cannot be read as a BMP file.</translation>
    </message>
    <message>
        <source>ファイルが見つかりません。</source>
        <translation>The file was not found.</translation>
    </message>
    <message>
        <source>通常のファイルではありません。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>メモリが足りません。</source>
        <translation>There is not enough memory.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>エフェクト (*.json)</source>
        <translation>Effects (*.json)</translation>
    </message>
    <message>
        <source>BMP ファイル (*.bmp)</source>
        <translation>BMP files (*.bmp)</translation>
    </message>
    <message>
        <source>PNG ファイル (透明な背景) (*.png)</source>
        <translation>PNG files (transparent background) (*.png)</translation>
    </message>
    <message>
        <source>TIFF ファイル (白黒 2 値) (*.tif *.tiff)</source>
        <translation>TIFF files (1-bit black and white) (*.tif *.tiff)</translation>
    </message>
    <message>
        <source>SVG ファイル (*.svg)</source>
        <translation>SVG files (*.svg)</translation>
    </message>
    <message>
        <source>PDF ファイル (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>画像ファイル (%1)</source>
        <translation>Pictures (%1)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>%1
上書きしますか？</source>
        <translation>%1
Replace it?</translation>
    </message>
    <message>
        <source>ドキュメント (*.ora)</source>
        <translation>Documents (*.ora)</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>画像を開くか貼り付けてください</source>
        <translation>Open or paste a picture</translation>
    </message>
    <message>
        <source>クリックで中心を決定</source>
        <translation>Click to fix the centre</translation>
    </message>
    <message>
        <source>クリックで集中線を描画</source>
        <translation>Click to draw a concentration line</translation>
    </message>
    <message>
        <source>クリックで始点マークから終点マークまで集中線を描画</source>
        <translation>Click to draw a concentration line from the start mark to the end mark</translation>
    </message>
    <message>
        <source>1 点目: 平行線の向きを決める 2 点をクリック</source>
        <translation>Point 1: click two points that give the direction of the parallel lines</translation>
    </message>
    <message>
        <source>2 点目: 平行線の向きを決めるもう 1 点をクリック (右クリックで戻る)</source>
        <translation>Point 2: click the second point of the direction (right click to go back)</translation>
    </message>
    <message>
        <source>クリックで平行線を描画</source>
        <translation>Click to draw a parallel line</translation>
    </message>
    <message>
        <source>クリックで線の一方の端を決定</source>
        <translation>Click to fix one end of the line</translation>
    </message>
    <message>
        <source>クリックで線のもう一方の端を決定して描画 (右クリックで取り消し)</source>
        <translation>Click the other end to draw the line (right click to cancel)</translation>
    </message>
    <message>
        <source>消しゴム: クリックで一番近い線を消す</source>
        <translation>Eraser: click to erase the nearest line</translation>
    </message>
    <message>
        <source>ドラッグで始点マークを描く</source>
        <translation>Drag to paint start marks</translation>
    </message>
    <message>
        <source>ドラッグで終点マークを描く</source>
        <translation>Drag to paint end marks</translation>
    </message>
    <message>
        <source>ドラッグでマークを消す</source>
        <translation>Drag to erase marks</translation>
    </message>
    <message>
        <source>ドラッグで表示を移動</source>
        <translation>Drag to move the view</translation>
    </message>
    <message>
        <source>ドラッグでエフェクトを作成、ハンドルのドラッグで形を変更 (Delete で削除)</source>
        <translation>Drag to make an effect, drag its handles to shape it (Delete removes it)</translation>
    </message>
    <message>
        <source>ドラッグで切り抜く矩形を指定</source>
        <translation>Drag the rectangle to clip to</translation>
    </message>
    <message>
        <source>パネルの内側をクリック (Esc で取り消し)</source>
        <translation>Click inside the panel (Esc cancels)</translation>
    </message>
    <message>
        <source>クリックで多角形の角を追加、Enter か最後の角のクリックで完了 (Esc で取り消し)</source>
        <translation>Click to add the polygon&apos;s corners; Enter or a click on the last corner ends it (Esc cancels)</translation>
    </message>
</context>
<context>
    <name>StrokeExport</name>
    <message>
        <source>BMP ファイルを書けませんでした。</source>
        <translation>The BMP file could not be written.</translation>
    </message>
    <message>
        <source>画像を作れませんでした。</source>
        <translation>The picture could not be made.</translation>
    </message>
    <message>
        <source>ファイルを書けませんでした。</source>
        <translation>The file could not be written.</translation>
    </message>
</context>
<context>
    <name>EffectTrouble</name>
    <message>
        <source>中心が画像の外にあります</source>
        <translation>its centre lies outside the picture</translation>
    </message>
    <message>
        <source>中心のまわりにパネルが見つかりません</source>
        <translation>no panel found around its centre</translation>
    </message>
    <message>
        <source>切り抜きの中に線が残りません</source>
        <translation>no line is left inside its clip</translation>
    </message>
    <message>
        <source>%1 %2 は描かれません：%3</source>
        <translation>%1 %2 is not drawn: %3</translation>
    </message>
    <message>
        <source>次のエフェクトは結果に入りません。
%1
このまま続けますか？</source>
        <translation>These effects will not be in the result.
%1
Go on anyway?</translation>
    </message>
</context>
<context>
    <name>EffectList</name>
    <message>
        <source>名前はダブルクリックで変更、チェックで表示</source>
        <translation>Double-click a name to change it; the box shows or hides the effect</translation>
    </message>
    <message>
        <source>上へ</source>
        <translation>Raise</translation>
    </message>
    <message>
        <source>下へ</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>ロック</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>ロック中</source>
        <translation>Locked</translation>
    </message>
</context>
</TS>
