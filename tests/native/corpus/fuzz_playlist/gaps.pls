[playlist]
File3=c.mp3
file1 = a.mp3
Title1=Artist - First
FILE10=d.mp3
Length10=-1
File02=b.mp3
Length2=61.5
[other]
File4=x.mp3
NumberOfEntries=4
