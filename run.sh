#!/usr/bin/env bash
# Installs what is missing, builds the release programs and runs the program's main job on the samples.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMEROC_BUILD_TESTS=OFF
cmake --build build

echo "== Actograms of the samples (single and double plot, sun lines and grids) in out/, kept in out/samples.lmr"
mkdir -p out
rm -f out/samples.lmr
for adf in samples/*.adf; do
  name=$(basename "$adf" .adf)
  case "$name" in
    fox-*) place='"Data.Latitude":51.3,"Data.Longitude":9.5' ;;
    chamois-*) place='"Data.Latitude":46.5,"Data.Longitude":11.3' ;;
    *) place='"Data.Latitude":51,"Data.Longitude":10' ;;
  esac
  overlays='"Data.UTCDelta":1,"Overlay.SunLinesVisible":true,"Overlay.SunLinesColor":45056,"Overlay.SunLinesOpacity":150,"Overlay.SunLinesData":"R+6d;R;S;S+6d","Overlay.DayGridVisible":true,"Overlay.HourGridVisible":true'
  for plot in 1 2; do
    for format in png eps; do
      out="out/$name-actogram-$plot.$format"
      workspace=()
      [ "$format" = png ] && workspace=(--add-to-workspace out/samples.lmr)
      build/lumeroc-cli render --adf "$adf" --out "$out" "${workspace[@]}" \
        --settings "{\"Data.DaysPerLine\":$plot,$place,$overlays}"
      echo "$out"
    done
  done
done

echo "== Statistical charts of the samples (PNG, and their logs as <series>.txt) in out/"
build/lumeroc-cli render --kind statistical --adf samples/fox-2011.adf --out out/fox-weekly.png --log out/ --add-to-workspace out/samples.lmr \
  --settings '{"Data.Grouping":{"Type":"Date","Start":4018,"Step":"7d","Overlap":false},"Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Series":[{"Channel":0,"Analysis":"mean,alpha,0.05","Display":"bars","Description":"fox X weekly mean"},{"Channel":2,"Analysis":"median,sigma,1","Axis":1,"DotShape":1,"Description":"fox temperature weekly median"}]}'
echo out/fox-weekly.png
build/lumeroc-cli render --kind statistical --adf samples/fox-2011.adf --adf samples/chamois-2012.adf \
  --out out/daily-profile.png --log out/ --add-to-workspace out/samples.lmr \
  --settings '{"Data.Grouping":{"Type":"Time","Start":0,"Step":"30"},"Data.Dates":{"StartDate":4018,"EndDate":4600},"Data.Series":[{"Dataset":"fox-2011.adf","Channel":0,"UTCDelta":1,"Analysis":"mean,alpha,0.05","Description":"fox X by time of day"},{"Dataset":"chamois-2012.adf","Channel":0,"UTCDelta":1,"Analysis":"mean,alpha,0.05","DotShape":2,"DotSize":3,"Description":"chamois X by time of day"}]}'
echo out/daily-profile.png
build/lumeroc-cli render --kind statistical --adf samples/fox-2011.adf --out out/fox-dfc.png --log out/ --add-to-workspace out/samples.lmr \
  --settings '{"Data.Grouping":{"Type":"Date","Start":4018,"Step":"10d","Overlap":true},"Data.Dates":{"StartDate":4018,"EndDate":4383},"Data.Series":[{"Channel":0,"Analysis":"dfc","Description":"fox, X, DFC"},{"Channel":0,"Analysis":"harm","DotShape":7,"Description":"fox, X, harmonic part"}]}'
echo out/fox-dfc.png
echo "== A time budget of samples/fox-2011.adf (activity by day and by night, sunrise to sunset) and its log in out/"
fox_place='"Latitude":51.3,"Longitude":9.5,"PeakThreshold":60,"MinLength":900'
build/lumeroc-cli render --kind timebudget --adf samples/fox-2011.adf --out out/fox-timebudget.png --log out --add-to-workspace out/samples.lmr \
  --settings "{\"Data.Dates\":{\"StartDate\":4018,\"EndDate\":4382},\"Data.Series\":[
    {\"Analysis\":\"actt,1,h\",\"Description\":\"fox, activity by day [h]\",$fox_place},
    {\"Analysis\":\"actt,2,h\",\"Description\":\"fox, activity by night [h]\",$fox_place}]}"
echo out/fox-timebudget.png
echo "== A cosinor chart of both channels of samples/fox-2011.adf (24-hour period) and its log in out/"
build/lumeroc-cli render --kind cosinor --adf samples/fox-2011.adf --out out/fox-cosinor.png --log out --add-to-workspace out/samples.lmr \
  --settings '{"Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Grouping":{"Step":"24h","Start":36526},
    "Data.Series":[{"Channel":0,"Description":"fox, X, cosinor"},{"Channel":1,"Description":"fox, Y, cosinor"}]}'
echo out/fox-cosinor.png

echo "== Periodograms (chi-square) of both channels of samples/fox-2011.adf and their logs in out/"
build/lumeroc-cli render --kind periodogram --adf samples/fox-2011.adf --out out/fox-periodogram.png --log out --add-to-workspace out/samples.lmr \
  --settings '{"Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Series":[{"Channel":0,"Description":"fox, X, periodogram"},{"Channel":1,"Description":"fox, Y, periodogram"}]}'
echo out/fox-periodogram.png
echo "== An actogram of the first fox of the text recording samples/foxes-2011.csv"
build/lumeroc-cli render --adf samples/foxes-2011.csv --out out/foxes-csv-actogram.png --add-to-workspace out/samples.lmr
echo out/foxes-csv-actogram.png

echo "== Every chart of out/samples.lmr, drawn from the workspace file into out/samples/"
rm -rf out/samples
build/lumeroc-cli render --workspace out/samples.lmr --all --out-dir out/samples --format png

echo "== A study: the charts of out/study-design.lmr made again for both sample recordings, into out/study/"
rm -f out/study-design.lmr
study_chart() {
  build/lumeroc-cli render --adf samples/fox-2011.adf --out out/study-design.png --add-to-workspace out/study-design.lmr "$@"
}
study_chart --settings '{"Data.DaysPerLine":2,"Data.UTCDelta":1,"Data.Latitude":51.3,"Data.Longitude":9.5,"Overlay.SunLinesVisible":true}'
study_chart --kind cosinor --settings '{"Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Grouping":{"Step":"24h","Start":36526},"Data.Series":[{"Channel":0,"UTCDelta":1,"Description":"X, cosinor"},{"Channel":1,"UTCDelta":1,"Description":"Y, cosinor"}]}'
study_chart --kind statistical --settings '{"Data.Grouping":{"Type":"Date","Start":4018,"Step":"10d","Overlap":true},"Data.Dates":{"StartDate":4018,"EndDate":4382},"Data.Series":[{"Channel":0,"Analysis":"dfc","Description":"X, DFC"},{"Channel":0,"Analysis":"is","UTCDelta":1,"Description":"X, IS"}]}'
rm -f out/study-design.png
rm -rf out/study
build/lumeroc-cli study --workspace out/study-design.lmr --data samples/fox-2011.adf samples/chamois-2012.adf --out-dir out/study
echo "== The first columns of out/study/summary.tsv"
cut -f1-9,18-20 out/study/summary.tsv

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "== Opening the Lumeroc window with the sample workspace"
  exec build/lumeroc out/samples.lmr
fi

cli=build/lumeroc-cli
echo "== Sample datasets"
"$cli" info samples/*.adf
echo "== The first hour of 2011-06-01 (UTC+2) of samples/fox-2011.adf, gaps of up to 2 samples filled"
"$cli" extract samples/fox-2011.adf --from 2011-06-01 --to 2011-06-02 --utc 2 --max-gap 2 | sed -n '1,13p'

echo "== The sample workspace"
"$cli" workspace out/samples.lmr | cut -c1-300
echo "== No display (DISPLAY and WAYLAND_DISPLAY are unset); the window opens with: build/lumeroc out/samples.lmr"
