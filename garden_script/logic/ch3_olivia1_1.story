function RunScript()
	GetBird("olivia")
	SetBirdToPoint("olivia", {x = "1870", y = "3926"})
	WalkToPoint("olivia", {x = "4288", y = "3600", speed = "170"})
	PlayAnimation("olivia", {animation = "DL_breath", loop = "1", delay = "0.1", skin = "default", dir = "1", name = "olivia"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
