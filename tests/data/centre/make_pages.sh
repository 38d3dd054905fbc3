#!/bin/sh
# Makes the anti-aliased test pages for judging the grey-mark centre (run
# from this folder; needs ImageMagick's convert). 240 x 160 grey PGM files:
#   art-no-centre.pgm  anti-aliased black line art (a panel frame, a line, a
#                      circle) and a start-mark ring (grey 200), no centre mark
#   art-centre.pgm     the same with a real centre mark (a grey 150 dot)
#   marks-centre.pgm   the line art without anti-aliasing, the ring and the
#                      centre dot (at 170, 110) anti-aliased
set -e
page() {
    out=$1
    shift
    convert -size 240x160 xc:white "$@" -depth 8 -type Grayscale "pgm:$out"
}
page art-no-centre.pgm -antialias \
    -fill none -stroke black -strokewidth 2 -draw 'rectangle 5,5 234,154' \
    -draw 'line 10,150 230,20' -draw 'circle 60,60 60,85' \
    -stroke 'rgb(200,200,200)' -strokewidth 3 -draw 'circle 170,110 170,135'
page art-centre.pgm -antialias \
    -fill none -stroke black -strokewidth 2 -draw 'rectangle 5,5 234,154' \
    -draw 'line 10,150 230,20' -draw 'circle 60,60 60,85' \
    -stroke 'rgb(200,200,200)' -strokewidth 3 -draw 'circle 170,110 170,135' \
    -stroke none -fill 'rgb(150,150,150)' -draw 'circle 170,110 170,114'
page marks-centre.pgm +antialias \
    -fill none -stroke black -strokewidth 2 -draw 'rectangle 5,5 234,154' \
    -draw 'line 10,150 230,20' -draw 'circle 60,60 60,85' \
    -antialias \
    -stroke 'rgb(200,200,200)' -strokewidth 3 -draw 'circle 170,110 170,135' \
    -stroke none -fill 'rgb(150,150,150)' -draw 'circle 170,110 170,114'
