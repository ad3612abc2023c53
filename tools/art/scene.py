from svgkit import Doc, rect
def background():
    d = Doc(832, 1800); return d, [rect(0,0,832,1800,fill="#88ccff",stroke=None)]
def ground():
    d = Doc(830, 60); return d, [rect(0,0,830,60,fill="#55aa44",stroke=None)]
