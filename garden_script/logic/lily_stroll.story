function RunScript()
	WalkToPoint("lily", {x = "5000", y = "6350", speed = "80", straight = "0", animation = "", skin = "", delay = "0"})
	Wait("lily", {delay = "5"})
	WalkToPoint("lily", {x = "4900", y = "6300", speed = "80", straight = "0", animation = "", skin = "", delay = "0"})
	Wait("lily", {delay = "5"})
	AddLastAction()
end
