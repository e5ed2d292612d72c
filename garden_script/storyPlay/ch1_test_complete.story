function RunScript()
	SetBirdToPoint("reza", {x = "4700", y = "6200", skin = "", animation = "", delay = "0"})
	WalkToPoint("reza", {x = "4900", y = "6300", speed = "120", straight = "0", animation = "", skin = "", delay = "0"})
	AddLastAction()
end
